#pragma once
// LabelText: the second plain text label component (see TextLabel); white, larger type by default.
#include "engine/ui/TextLabel.h"

namespace engine {

class LabelText : public TextLabel {
  ATELIER_OBJECT(LabelText, TextLabel)
 public:
  LabelText();
};

}  // namespace engine
