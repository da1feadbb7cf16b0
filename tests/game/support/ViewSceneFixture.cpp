/*
 * Assembles each level scene from code and gives tests handles on the objects in it. The
 * constructor registers Build as the callback for the level scenes; Build reads `options` when it
 * runs, so they have to be set before the scene they should shape is built. The accessors look
 * their object up at every call, so they follow a scene change where a stored pointer would not.
 * Rect and FullRect work in canvas units, CenterPx, ContinuePx and Tap in screen pixels.
 */
#include "tests/game/support/ViewSceneFixture.h"

#include "tests/game/support/LevelSceneFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PersistentCall.h"
#include "game/state/GameManager.h"

namespace atelier::test {

using namespace BaseTemplate::UI;
using BaseTemplate::Managers::UIManager;

namespace {

// Canvas units from the view's centre. Build places the button with it and ContinuePx derives the
// tap from it, so a change here moves both.
constexpr engine::Vector2 kContinuePosition{0, -600};

// A full-screen view object: rect over the canvas, its transparency group, the view.
template <class V>
V* AddView(const std::string& name, engine::Transform* canvas) {
  engine::GameObject* go = ViewScenes::FullRect(name, canvas)->gameObject();
  // The group is added before the view, so it is already on the object when the view's own
  // start-up code runs.
  go->AddComponent<engine::CanvasGroup>();
  return go->AddComponent<V>();
}

// Label has to fit the label fields of Menu: Build pairs MainMenuView with Text and
// MainMenuViewLabel with LabelText. The text title and the image title are both created, whatever
// the display mode.
template <class Menu, class Label>
Menu* AddMenu(engine::Transform* canvas, const ViewSceneOptions& options) {
  Menu* menu = AddView<Menu>("MainMenu", canvas);
  engine::Transform* panel = menu->transform();
  menu->m_TitleDisplay = options.titleDisplay;
  menu->m_Title = ViewScenes::Rect("Title", panel, {0, 700}, {900, 200})->gameObject()->AddComponent<Label>();
  menu->m_Title->SetText("Atelier");
  menu->m_TitleImage = ViewScenes::Rect("TitleImage", panel, {0, 700}, {900, 300})->gameObject()->AddComponent<engine::Image>();
  menu->m_Level = ViewScenes::Rect("Level", panel, {0, 500}, {600, 120})->gameObject()->AddComponent<Label>();
  engine::GameObject* tap = ViewScenes::Rect("TapToPlay", panel, {0, -400}, {600, 120})->gameObject();
  tap->AddComponent<Label>()->SetText("TAP TO PLAY");
  menu->m_TapToPlay = tap;
  // The play area covers the centre of the screen.
  engine::GameObject* play = ViewScenes::Rect("PlayArea", panel, {0, 0}, {800, 800})->gameObject();
  // At half a pixel per unit the area spans x 70 to 470 and y 280 to 680, so a tap at CenterPx
  // lands in it and one at ContinuePx (270, 180) does not.
  play->AddComponent<engine::Image>();
  play->AddComponent<engine::Button>();
  menu->m_PlayCollider = play;
  return menu;
}

}  // namespace

ViewScenes::ViewScenes(TestWorld& world, int levelScenes) : world_(world) {
  ResetGameFlags();
  pipeline = std::make_unique<LevelPipelineScriptable>();
  variables = std::make_unique<BaseTemplate::Leveling::DemoLevelingVariables>();
  // A raw pointer: the class declares the pipeline before the variables, so it is destroyed after
  // them.
  variables->LevelPipeline = pipeline.get();
  // The callback holds `this`, so the fixture must outlive every scene load that can call it.
  buildList = RegisterLevelScenes(levelScenes, [this] { Build(); });
}

// The flag is static and would carry over into the next test.
ViewScenes::~ViewScenes() { CustomGameManager::isReplayingLevel = false; }

void ViewScenes::Build() {
  auto* leveling = engine::GameObject::Create("Leveling")->AddComponent<BaseTemplate::Leveling::DemoLevelingManager>();
  leveling->m_LevelingVariables = variables.get();
  engine::GameObject::Create("States")->AddComponent<GlobalStateManager>()->StartState = options.startState;
  engine::GameObject::Create("UI")->AddComponent<UIManager>();
  engine::GameObject::Create("Hook")->AddComponent<FrameHook>();

  engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
  canvasObject->AddComponent<engine::Canvas>();
  engine::Transform* canvas = canvasObject->transform();
  if (options.labelMenu) AddMenu<MainMenuViewLabel, engine::LabelText>(canvas, options);
  else AddMenu<MainMenuView, engine::Text>(canvas, options);
  if (options.withGameView) AddView<GameView>("GameView", canvas);
  if (options.withSuccessView) {
    auto* success = AddView<SuccessView>("SuccessView", canvas);
    success->_timed = options.successTimed;
    engine::GameObject* button = Rect("Continue", success->transform(), kContinuePosition, {400, 150})->gameObject();
    button->AddComponent<engine::Image>();
    // The click finds its method by name, so renaming OnContinueButton breaks the button without a
    // compile error.
    button->AddComponent<engine::Button>()->onClickCalls().push_back({success, "OnContinueButton"});
  }
  AddView<FailureView>("FailureView", canvas)->_timed = options.failureTimed;
  if (options.extra) options.extra(canvas);

  engine::GameObject::Create("Game")->AddComponent<CustomGameManager>()->_isBonusLevel = options.bonus;
}

void ViewScenes::Load(int buildIndex) { engine::SceneManager::LoadScene(buildIndex); }

// Null when there is no game manager or it is of another type.
CustomGameManager* ViewScenes::game() const { return dynamic_cast<CustomGameManager*>(GameManager::Instance()); }
GlobalStateManager* ViewScenes::states() const { return GlobalStateManager::Instance(); }
UIManager* ViewScenes::ui() const { return UIManager::Instance(); }
MainMenuView* ViewScenes::menu() const { return MainMenuView::Instance(); }
MainMenuViewLabel* ViewScenes::labelMenu() const { return MainMenuViewLabel::Instance(); }
GameView* ViewScenes::gameView() const { return GameView::Instance(); }
SuccessView* ViewScenes::success() const { return SuccessView::Instance(); }
FailureView* ViewScenes::failure() const { return FailureView::Instance(); }
FrameHook* ViewScenes::hook() const { return engine::FindObjectOfType<FrameHook>(); }

// Asks both menu variants, since Build creates just one of them. Empty means no menu, no label or
// a label without text.
std::string ViewScenes::levelLabel() const {
  if (MainMenuView* m = menu()) return m->m_Level ? m->m_Level->text() : "";
  if (MainMenuViewLabel* m = labelMenu()) return m->m_Level ? m->m_Level->text() : "";
  return "";
}

int ViewScenes::activeBuildIndex() const {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->buildIndex() : -1;
}

engine::RectTransform* ViewScenes::Rect(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                        engine::Vector2 size) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  auto* rt = go->ReplaceTransform<engine::RectTransform>();
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

engine::RectTransform* ViewScenes::FullRect(const std::string& name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  auto* rt = go->ReplaceTransform<engine::RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  return rt;
}

// The default screen is 540 × 960 pixels for the 1080 × 1920 reference canvas: half a pixel per unit.
engine::Vector2 ViewScenes::CenterPx() { return {270, 480}; }
engine::Vector2 ViewScenes::ContinuePx() { return {270 + kContinuePosition.x * 0.5f, 480 + kContinuePosition.y * 0.5f}; }

void ViewScenes::Tap(engine::Vector2 px) {
  // Press and release each get a frame of their own, so the UI sees the pointer down before it
  // goes up.
  engine::InputEvents::PointerDown(px, 0);
  world_.Frame();
  engine::InputEvents::PointerUp(0);
  world_.Frame();
}

}  // namespace atelier::test
