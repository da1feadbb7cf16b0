#pragma once
// The colours offered for one group of the accessory step, in designer order.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/items/PaletteColorScriptable.h"

class PaletteScriptable : public engine::Object {
  ATELIER_OBJECT(PaletteScriptable, engine::Object)
 public:
  std::vector<engine::Ref<PaletteColorScriptable>> colorScriptables;
};
