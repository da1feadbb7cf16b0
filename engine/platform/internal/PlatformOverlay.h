#pragma once
// The platform's own screen layer: one root canvas among the objects that survive scene loads,
// sorted above every game canvas and made on first use. The services that show something over the
// game (the ad overlay, the store-review modal) build their panels under it; while any panel is
// shown the game reads no input (Input::SetGameInputBlocked), and the panels' full-screen backdrops
// keep UI events from the canvases beneath. Nothing is made while no panel is needed, so runs
// without a window never hold these objects.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace engine::platform_internal {

class PlatformOverlay : public EngineModule {
 public:
  // The canvas object, made on first call.
  GameObject* Root();
  // A panel filling the screen, hidden, with a backdrop that takes every pointer hit.
  GameObject* AddPanel(const std::string& name, Color backdrop);
  // Shows or hides a panel and blocks the game's input while any panel is shown.
  void SetShown(GameObject* panel, bool shown);

  // Builders of panel contents; sizes and positions in canvas units from the parent's centre.
  static RectTransform* AddRect(Transform* parent, const std::string& name, Vector2 position, Vector2 size);
  static Image* AddImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size, Color color);
  static Text* AddText(Transform* parent, const std::string& name, Vector2 position, Vector2 size, float fontSize,
                       Color color);
  static Button* AddButton(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                           const std::string& label, Color color);

  void OnShutdown() override;

 private:
  void UpdateBlocking();
  Ref<GameObject> root_;
};

PlatformOverlay& Overlay();

}  // namespace engine::platform_internal
