#pragma once
// The developer reload panel (development builds): a row of five buttons along the bottom of the
// screen, over every level scene (not over the boot scene, build index 0), to move between levels
// while testing: PREV, MENU, RELOAD, RESET, NEXT. It survives scene loads; the copy that comes with
// the boot scene entered again removes itself. Its interface is built at run time; in a release
// build it draws nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class Text;
class Canvas;
class GameObject;
}  // namespace engine

class ReLoader : public engine::Component {
  ATELIER_OBJECT(ReLoader, engine::Component)
 public:
  // The button row, in pixels.
  static constexpr int kButtonCount = 5;
  static constexpr float kButtonHeight = 96;
  static constexpr float kButtonTop = 104;  // top edge above the bottom of the screen
  static constexpr float kFontSize = 32;

  static ReLoader* Instance() { return s_Instance.get(); }

  void Awake() override;
  // Shows the row only over level scenes and keeps it at the screen's pixel size.
  void Update() override;
  void OnDestroy() override;

  // The buttons' actions.
  // "LEVEL_ID" - 1 (not below 0), then the boot scene.
  void Prev();
  // The boot scene.
  void Menu();
  // The active scene again.
  void Reload();
  // Every stored key deleted, "LEVEL_ID" = 0, then the boot scene.
  void Reset();
  // "LEVEL_ID" + 1, then the boot scene.
  void Next();

  // The row of buttons (null in a release build).
  engine::GameObject* Panel() const { return m_Panel.get(); }

 private:
  void BuildPanel();
  void AddButton(int index, const char* label, void (ReLoader::*action)());

  static inline engine::Ref<ReLoader> s_Instance;
  engine::Ref<engine::GameObject> m_Panel;
  engine::Ref<engine::Canvas> m_Canvas;
  engine::Vector2 m_ScreenSize;
  std::vector<engine::Ref<engine::Text>> m_Captions;
};
