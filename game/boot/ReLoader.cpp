/*
 * Runs a row of level-switching buttons that outlives scene loads. Awake keeps a single instance
 * and, in development builds, has BuildPanel create the row; from then on Update decides whether
 * it shows and fits it to the screen. Prev, Next and Reset write the stored level before they load
 * scene 0, so the new number is in place when the boot starts.
 */
#include "game/boot/ReLoader.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/leveling/ILevelingManager.h"
#include "game/persistent/SettingsKeys.h"

ATELIER_REFLECT(ReLoader) {
  b.Method("Prev", &ReLoader::Prev)
      .Method("Menu", &ReLoader::Menu)
      .Method("Reload", &ReLoader::Reload)
      .Method("Reset", &ReLoader::Reset)
      .Method("Next", &ReLoader::Next);
}

namespace {
// Above every screen of the game.
constexpr int kSortingOrder = 1000;
}  // namespace

void ReLoader::Awake() {
  if (ReLoader* existing = s_Instance.get(); existing && existing != this) {
    engine::Object::Destroy(gameObject());
    // Leaves before s_Instance and the panel are touched: the duplicate must neither replace the
    // survivor nor build a second row.
    return;
  }
  s_Instance = this;
  engine::DontDestroyOnLoad(gameObject());
#if defined(ATELIER_DEVELOPMENT) && ATELIER_DEVELOPMENT
  BuildPanel();
#endif
}

void ReLoader::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the survivor.
  if (s_Instance.get() == this) s_Instance = nullptr;
}

void ReLoader::BuildPanel() {
  engine::GameObject* panel = engine::GameObject::Create("ReLoader Panel", transform());
  m_Panel = panel;
  engine::EnsureRectTransform(panel);
  engine::Canvas* canvas = panel->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  m_Canvas = canvas;
  AddButton(0, "PREV", &ReLoader::Prev);
  AddButton(1, "MENU", &ReLoader::Menu);
  AddButton(2, "RELOAD", &ReLoader::Reload);
  AddButton(3, "RESET", &ReLoader::Reset);
  AddButton(4, "NEXT", &ReLoader::Next);
  // Settles visibility and size at once instead of leaving them to the next frame.
  Update();
}

void ReLoader::AddButton(int index, const char* label, void (ReLoader::*action)()) {
  engine::GameObject* go = engine::GameObject::Create(label, m_Panel->transform());
  engine::RectTransform* rect = engine::EnsureRectTransform(go);
  // One fifth of the width each, 96 pixels high, the top edge 104 pixels above the bottom.
  const float left = static_cast<float>(index) / kButtonCount;
  // The button takes its width from the anchors, so the width delta below is 0: index 2 spans 0.4
  // to 0.6 of the screen.
  rect->SetAnchors({left, 0}, {left + 1.0f / kButtonCount, 0});
  rect->SetPivot({0.5f, 0});
  rect->SetSizeDelta({0, kButtonHeight});
  // The pivot is on the bottom edge, so 104 - 96 puts that edge 8 pixels up.
  rect->SetAnchoredPosition({0, kButtonTop - kButtonHeight});
  go->AddComponent<engine::Image>()->SetColor({0.9f, 0.9f, 0.9f, 0.8f});
  go->AddComponent<engine::Button>()->onClick.Add(this, [this, action] { (this->*action)(); });

  engine::GameObject* caption = engine::GameObject::Create("Text", go->transform());
  engine::RectTransform* captionRect = engine::EnsureRectTransform(caption);
  captionRect->SetAnchors({0, 0}, {1, 1});
  captionRect->SetSizeDelta({0, 0});
  captionRect->SetAnchoredPosition({0, 0});
  auto* text = caption->AddComponent<engine::Text>();
  text->SetText(label);
  text->SetFontSize(kFontSize);
  text->SetWrap(false);  // a caption a little wider than its button overflows rather than breaking
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetColor(engine::Color::black());
  // The caption covers the whole button, so it is kept out of hit tests and the tap reaches the
  // button.
  text->SetRaycastTarget(false);
  m_Captions.emplace_back(text);
}

void ReLoader::Update() {
  engine::GameObject* panel = m_Panel.get();
  if (!panel) return;
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  // Every index but 0 shows the row, a negative one too.
  const bool show = active && active->buildIndex() != 0;
  if (panel->activeSelf() != show) panel->SetActive(show);
  // One canvas unit per pixel: the row is laid out in screen pixels.
  const engine::Vector2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  // Captions are measured again only when the screen size has changed, not on each frame.
  if (engine::Canvas* canvas = m_Canvas.get(); canvas && !(screen == m_ScreenSize)) {
    m_ScreenSize = screen;
    canvas->SetReferenceResolution(screen);
    // Captions keep their size unless a narrow screen would make them run into each other.
    const float room = screen.x / kButtonCount - 8;
    for (const engine::Ref<engine::Text>& caption : m_Captions) {
      if (!caption) continue;
      // Back to full size before measuring, or a caption shrunk on a narrow screen would never
      // grow again.
      caption->SetFontSize(kFontSize);
      const float width = engine::UISystem::MeasureText(*caption, -1).x;
      // On a screen 640 wide, room is 128 - 8 = 120, and a caption 150 wide at size 32 gets
      // floor(25.6) = 25. The test on room keeps the size from reaching zero or below.
      if (width > room && room > 0) caption->SetFontSize(std::floor(kFontSize * room / width));
    }
  }
}

void ReLoader::Prev() {
  const int level = BaseTemplate::Leveling::StoredLevelIndex();
  // At level 0 nothing is written and the boot scene simply loads again.
  if (level > 0) SettingsKeys::kLevelId.Set(level - 1);
  engine::SceneManager::LoadScene(0);
}

void ReLoader::Menu() { engine::SceneManager::LoadScene(0); }

void ReLoader::Reload() {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (!active) return;
  // A negative build index cannot be used to load by number, so the path serves instead.
  if (active->buildIndex() >= 0) engine::SceneManager::LoadScene(active->buildIndex());
  else engine::SceneManager::LoadScene(active->path());
}

void ReLoader::Reset() {
  engine::PlayerPrefs::DeleteAll();
  // Must follow DeleteAll, which would remove this key as well.
  SettingsKeys::kLevelId.Set(0);
  engine::SceneManager::LoadScene(0);
}

void ReLoader::Next() {
  SettingsKeys::kLevelId.Set(BaseTemplate::Leveling::StoredLevelIndex() + 1);
  engine::SceneManager::LoadScene(0);
}
