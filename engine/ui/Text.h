#pragma once
// Text: a plain text label (see TextLabel).
#include "engine/ui/TextLabel.h"

namespace engine {

class Text : public TextLabel {
  ATELIER_OBJECT(Text, TextLabel)
 public:
  Text();
};

}  // namespace engine
