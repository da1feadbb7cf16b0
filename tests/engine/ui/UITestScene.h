#pragma once
// A test world with a root canvas (reference 1080 × 1920 on the default 540 × 960 screen: one
// canvas unit is half a pixel) and helpers to build UI objects and to touch the screen.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

class UITestScene : public TestWorld {
 public:
  UITestScene() {
    canvasObject = Object("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
  }

  // A UI object under `parent` (the canvas when null) with anchors and pivot at the centre.
  engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                              engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? parent : canvasObject->transform());
    auto* rt = engine::EnsureRectTransform(go);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
  }
  // The same with an image (takes pointer hits).
  engine::Image* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 position, engine::Vector2 size) {
    return Rect(name, parent, position, size)->gameObject()->AddComponent<engine::Image>();
  }

  // Screen pixel of a canvas point given from the canvas centre, in canvas units.
  static engine::Vector2 Px(engine::Vector2 fromCenter) { return {270 + fromCenter.x * 0.5f, 480 + fromCenter.y * 0.5f}; }

  void Tap(engine::Vector2 px, int finger = 0) {
    engine::InputEvents::PointerDown(px, finger);
    Frame();
    engine::InputEvents::PointerUp(finger);
    Frame();
  }
  // Press, move in `steps` frames to `to`, release.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5) {
    engine::InputEvents::PointerDown(from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      engine::InputEvents::PointerMove(from + (to - from) * t);
      Frame();
    }
    engine::InputEvents::PointerUp();
    Frame();
  }

  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace atelier::test
