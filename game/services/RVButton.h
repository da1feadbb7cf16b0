#pragma once
// A rewarded-video button that follows the mediation's availability every frame: the video face
// while a video is available, the loading face otherwise, and clickable only while available.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class RVButton : public engine::Component {
  ATELIER_OBJECT(RVButton, engine::Component)
 public:
  void Update() override;

  engine::Ref<engine::GameObject> videoButton;
  engine::Ref<engine::GameObject> loadingButton;
  engine::Ref<engine::Button> rvButton;
};
