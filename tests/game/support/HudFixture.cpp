/*
 * Assembles the in-level HUD object by object under a given canvas and wires it into a
 * CustomGameView. The chained assignments store one pointer both in a field of the view and in the
 * returned HudObjects, so a test inspects the very objects the view works on. Panel makes a rect
 * that is inactive by default, With an active one carrying a component. HudObjects holds plain
 * pointers and frees nothing.
 */
#include "tests/game/support/HudFixture.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/ItemSelection.h"
#include "tests/game/support/ViewSceneFixture.h"

namespace atelier::test {

using engine::GameObject;
using engine::Transform;

namespace {

// Out of the way in the top-left corner: a press in the middle of the screen reaches the game.
GameObject* Panel(const std::string& name, Transform* parent, bool active = false) {
  GameObject* go = ViewScenes::Rect(name, parent, {-400, 800}, {200, 100})->gameObject();
  go->SetActive(active);
  return go;
}

// The object itself is active, yet under an inactive panel, as the gauge's picture is, it stays
// hidden until that panel is switched on.
template <class C>
C* With(const std::string& name, Transform* parent) {
  return Panel(name, parent, true)->AddComponent<C>();
}

// A set of rotation controls: the two arrows Player looks for by name.
GameObject* Arrows(const std::string& name, Transform* parent) {
  // The set starts inactive and its arrows active, so switching on the set alone shows both.
  GameObject* set = Panel(name, parent);
  for (const char* arrow : {"ArrowLeft", "ArrowRight"}) With<engine::Image>(arrow, set->transform());
  return set;
}

}  // namespace

HudObjects BuildHud(Transform* canvas, MilestoneModel* model) {
  HudObjects h;
  GameObject* root = ViewScenes::FullRect("GameView", canvas)->gameObject();
  root->AddComponent<engine::CanvasGroup>();
  h.view = root->AddComponent<CustomGameView>();
  Transform* t = root->transform();
  CustomGameView& v = *h.view;

  v._levelLabel = h.levelLabel = With<engine::Text>("Level", t);
  v._retryButton = h.retry = With<engine::Button>("Retry", t);
  v._onBoardingHandImage = h.hand = With<engine::Image>("TapHand", t);

  v._firstAdjustOnboarding = h.firstAdjust = Panel("FirstAdjust", t);
  Panel("GrabPanel", h.firstAdjust->transform(), true);
  Panel("DragPanel", h.firstAdjust->transform(), true);
  // A sibling of the hint, not its child, and active from the start, so it has to be switched
  // separately from h.firstAdjust.
  v._firstAdjustOnboardingBackground = h.firstAdjustBackground = With<engine::Image>("Dim", t);
  v._smoothOnboarding = h.smooth = Panel("SmoothHint", t);
  v._resizeOnboarding = h.resize = Panel("ResizeHint", t);
  v._adjustOnboarding = h.adjust = Panel("AdjustHint", t);
  v._rotationOnboarding = h.rotation = Panel("RotationHint", t);
  v._zoomOnboarding = h.zoom = Panel("ZoomHint", t);
  v._itemTextureOnboarding = h.texture = Panel("TextureHint", t);
  v._itemGroupOnboarding = h.group = Panel("GroupHint", t);
  v._itemFinishOnboarding = h.finishHint = Panel("FinishHint", t);
  v._rotationUI = h.rotationUI = Arrows("Rotation", t);
  v._rotationSecondaryUI = h.rotationSecondaryUI = Arrows("RotationItems", t);

  v._sizeGauge = h.gauge = Panel("Gauge", t);
  h.gaugePicture = With<engine::Image>("Picture", h.gauge->transform());
  v._sizeGaugeLimit = h.marker = ViewScenes::Rect("Target", h.gauge->transform(), {0, 0}, {10, 60});
  // The marker is placed at x 0 and the cursor at x 160 under the same gauge, so a test starts
  // with the cursor off target.
  v._sizeGaugeCursor = h.cursor =
      ViewScenes::Rect("Cursor", h.gauge->transform(), {HudObjects::kCursorStart, HudObjects::kCursorHeight}, {20, 80});

  h.itemPanel = Panel("ItemPanel", t, true);
  v._itemSelection = h.itemSelection = h.itemPanel->AddComponent<ItemSelection>();
  v._finishButton = h.finishButton = With<engine::Button>("Finish", t)->gameObject();

  v._notEnoughMoneyPanel = h.moneyPanel = Panel("ExtraCoins", t, true);
  h.moneyButton = With<engine::Button>("Video", h.moneyPanel->transform());
  // The panel is active but its button starts disabled, so a press has no effect until the button
  // is made interactable.
  h.moneyButton->SetInteractable(false);
  v._extraMoneyButton = h.moneyButton->gameObject();
  v._extraMoneyReward = h.moneyReward = Panel("Reward", h.moneyPanel->transform());

  v._loadingScreen = h.loading = Panel("Loading", t);
  v.milestoneModel = model;
  GameObject* story = Panel("Story", t);
  // The animator sits on the block and both labels are its children, so they show and hide with
  // it.
  v.storyTextAnimator = h.storyBlock = story->AddComponent<engine::Animator>();
  v._storyTextLabel = h.story = With<engine::Text>("Title", story->transform());
  v._keywordLabel = h.keyword = With<engine::Text>("Keyword", story->transform());
  v._amazingImage = h.amazing = With<engine::Image>("Amazing", t)->gameObject();

  // The inactive holder keeps the template from showing while the template's own active flag stays
  // on.
  GameObject* templates = Panel("Templates", t);
  h.fxTemplate = GameObject::Create("Confetti", templates->transform());
  // With a scale other than 1, a copy that lost the template's scale would differ visibly.
  h.fxTemplate->transform()->SetLocalScale({3, 3, 3});
  // Two systems side by side under an empty root, as the game's confetti.
  for (const char* colour : {"Pink", "Gold"})
    GameObject::Create(colour, h.fxTemplate->transform())->AddComponent<engine::ParticleSystem>()->emission().rateOverTime = 30;
  v._amazingFXPrefab = h.fxTemplate;
  return h;
}

}  // namespace atelier::test
