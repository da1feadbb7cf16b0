/*
 * Switches the objects of the level HUD on and off for the level's steps and runs the small timers
 * between them. Start reads the gauge cursor's resting place, which later gauge calls build on,
 * while OnEnable and OnDisable tie the view to ad and money events. The accessory hints share
 * _onboardingIndex and _zoomPerformed: hiding one hint usually opens the next, so the order of
 * those calls matters. Rewards and the end of the level are handed to the game manager, and a
 * missing reference mostly just skips its own part.
 */
#include "game/screens/CustomGameView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/framework/ActiveSwitch.h"
#include "game/persistent/SettingsKeys.h"
#include "game/screens/Accessory.h"
#include "game/screens/AccessoryColor.h"
#include "game/screens/ClothUnlockView.h"
#include "game/screens/EndScreenshot.h"
#include "game/screens/ItemSelection.h"
#include "game/state/CustomGameManager.h"
#include "game/state/MilestoneModel.h"
#include "game/services/GameSounds.h"

using BaseTemplate::Behaviours::SetActive;
using engine::GameObject;
using engine::Ref;

// The strings passed to Invoke further down (the three hint hiders, IncreaseCoinAmount and
// CloseNotEnoughMoney) are names registered here, so renaming a method means changing both places.
// The cast picks the HideItemTextureOnboarding overload without arguments, which asks for the next
// hint.
ATELIER_REFLECT(CustomGameView) {
  b.Field("_firstAdjustOnboarding", &CustomGameView::_firstAdjustOnboarding)
      .Field("_firstAdjustOnboardingBackground", &CustomGameView::_firstAdjustOnboardingBackground)
      .Field("_smoothOnboarding", &CustomGameView::_smoothOnboarding)
      .Field("_resizeOnboarding", &CustomGameView::_resizeOnboarding)
      .Field("_adjustOnboarding", &CustomGameView::_adjustOnboarding)
      .Field("_rotationOnboarding", &CustomGameView::_rotationOnboarding)
      .Field("_zoomOnboarding", &CustomGameView::_zoomOnboarding)
      .Field("_itemTextureOnboarding", &CustomGameView::_itemTextureOnboarding)
      .Field("_itemGroupOnboarding", &CustomGameView::_itemGroupOnboarding)
      .Field("_itemFinishOnboarding", &CustomGameView::_itemFinishOnboarding)
      .Field("_rotationUI", &CustomGameView::_rotationUI)
      .Field("_rotationSecondaryUI", &CustomGameView::_rotationSecondaryUI)
      .Field("_sizeGauge", &CustomGameView::_sizeGauge)
      .Field("_sizeGaugeLimit", &CustomGameView::_sizeGaugeLimit)
      .Field("_sizeGaugeCursor", &CustomGameView::_sizeGaugeCursor)
      .Field("_itemSelection", &CustomGameView::_itemSelection)
      .Field("_notEnoughMoneyPanel", &CustomGameView::_notEnoughMoneyPanel)
      .Field("_extraMoneyButton", &CustomGameView::_extraMoneyButton)
      .Field("_extraMoneyReward", &CustomGameView::_extraMoneyReward)
      .Field("_rewardAnim", &CustomGameView::_rewardAnim)
      .Field("_finishButton", &CustomGameView::_finishButton)
      .Field("_clothUnlock", &CustomGameView::_clothUnlock)
      .Field("_loadingScreen", &CustomGameView::_loadingScreen)
      .Field("_showStoryText", &CustomGameView::_showStoryText)
      .Field("milestoneModel", &CustomGameView::milestoneModel)
      .Field("_storyTextLabel", &CustomGameView::_storyTextLabel)
      .Field("_keywordLabel", &CustomGameView::_keywordLabel)
      .Field("storyTextAnimator", &CustomGameView::storyTextAnimator)
      .Field("_amazingImage", &CustomGameView::_amazingImage)
      .Field("_amazingFXPrefab", &CustomGameView::_amazingFXPrefab)
      .Field("_endScreenshot", &CustomGameView::_endScreenshot)
      .Method("HideItemTextureOnboarding",
              static_cast<void (CustomGameView::*)()>(&CustomGameView::HideItemTextureOnboarding))
      .Method("HideItemGroupOnboarding", &CustomGameView::HideItemGroupOnboarding)
      .Method("HideItemFinishOnboarding", &CustomGameView::HideItemFinishOnboarding)
      .Method("IncreaseCoinAmount", &CustomGameView::IncreaseCoinAmount)
      .Method("CloseNotEnoughMoney", &CustomGameView::CloseNotEnoughMoney)
      .Method("AskExtraMoney", &CustomGameView::AskExtraMoney)
      .Method("GoHome", &CustomGameView::GoHome)
      .Method("TakeEndScreenshot", &CustomGameView::TakeEndScreenshot)
      .Method("OnFinishButton", &CustomGameView::OnFinishButton);
}

namespace {

const engine::Vector3 kCelebrationPosition(0, 5, 0);

// Null when there is no manager or when the running one is of another type, so callers test the
// result before use.
CustomGameManager* Game() { return dynamic_cast<CustomGameManager*>(GameManager::Instance()); }

}  // namespace

// ---------------------------------------------------------------- [set-up]

CustomGameView* CustomGameView::Find() {
  // Without a current engine the answer is null too, so a caller has to test it in both cases.
  engine::Engine* engine = engine::Engine::TryCurrent();
  return engine ? engine->FindObjectOfType<CustomGameView>() : nullptr;
}

int CustomGameView::CurrentLevel() {
  // Without a manager the level reads as 0, the value at which the hint limits below let the hints
  // through.
  GameManager* game = GameManager::Instance();
  return game ? game->CurrentLevel() : 0;
}

bool CustomGameView::IsShowing(const Ref<GameObject>& hint) { return hint && hint->activeSelf(); }

bool CustomGameView::ItemPanelActive() const {
  // Tells whether the accessory step is open for input: the group hint and the finish button both
  // depend on it. An unset panel counts as closed.
  const ItemSelection* panel = _itemSelection.get();
  return panel && panel->gameObject()->activeSelf();
}

void CustomGameView::ActivateItemPanel() {
  if (ItemSelection* panel = _itemSelection.get()) panel->gameObject()->SetActive(true);
}

// The number in the label comes from the saved post count, while the hint limits use
// CurrentLevel(), so the two need not agree. With 4 posts saved the label ends in 5.
void CustomGameView::Init() {
  CustomizableGameView::Init();
  if (MilestoneModel* model = milestoneModel.get()) model->Init();
  // The level shown is the next post of the photo feed.
  SetLevelLabel(_levelPrefix + std::to_string(SettingsKeys::kInstagramPostAmount.Get() + 1));
}

void CustomGameView::Start() {
  CustomizableGameView::Start();
  // The cursor's designed x is taken as the empty end of the gauge. It has to be read before
  // UpdateSizeGauge first moves the cursor: until then the offset is 0 and any percent would give
  // x = 0.
  if (engine::RectTransform* cursor = _sizeGaugeCursor.get()) _maxSizeGaugeCursorOffset = cursor->anchoredPosition().x;
  if (engine::Animator* story = storyTextAnimator.get()) {
    MilestoneModel* model = milestoneModel.get();
    // The story block needs all three: the designer switch, a milestone model, and its feature
    // being active. Otherwise the block is switched off, even if the scene has it on.
    story->gameObject()->SetActive(_showStoryText && model && model->IsFeatureActive());
  }
  // The finish button stays away until SetupItems or ShowItems opens the accessory step.
  SetActive(_finishButton, false);
  SetActive(_amazingImage, false);
}

// The handlers capture this and are stored under it as the key, which is how OnDisable finds them
// again. An event added here needs its Remove there, or it would go on calling a disabled or
// destroyed view.
void CustomGameView::OnEnable() {
  CustomAds::OnAdActivated.Add(this, [this] {
    if (GameObject* button = _extraMoneyButton.get())
      if (auto* control = button->GetComponent<engine::Button>()) control->SetInteractable(true);
  });
  // Reward types are passed on unfiltered; HandleRewardValidated decides which one concerns the
  // HUD.
  CustomAds::OnRewardValidated.Add(this, [this](CustomAds::RVType type) { HandleRewardValidated(type); });
  Accessory::OnNotEnoughMoney.Add(this, [this] { HandleNotEnoughMoney(); });
  AccessoryColor::OnNotEnoughMoney.Add(this, [this] { HandleNotEnoughMoney(); });
}

void CustomGameView::OnDisable() {
  CustomAds::OnAdActivated.Remove(this);
  CustomAds::OnRewardValidated.Remove(this);
  Accessory::OnNotEnoughMoney.Remove(this);
  AccessoryColor::OnNotEnoughMoney.Remove(this);
}

// ---------------------------------------------------------------- [story and celebration]

void CustomGameView::InitWorldTexts(const std::string& title, const std::string& keyword) {
  if (engine::Text* label = _storyTextLabel.get()) label->SetText(title);
  if (engine::Text* label = _keywordLabel.get()) label->SetText(keyword);
}

void CustomGameView::ShowFinalGameplayFx() {
  // The banner comes before the prefab test, so it shows even when no effect is assigned.
  SetActive(_amazingImage, true);
  GameObject* prefab = _amazingFXPrefab.get();
  if (!prefab) return;
  // An effect still held from an earlier call is destroyed at once, so the view tracks one at a
  // time.
  if (GameObject* previous = _amazingFX.get()) engine::Object::Destroy(previous);
  _amazingFX = engine::Instantiate(prefab, kCelebrationPosition, engine::Quaternion::identity());
  if (GameObject* fx = _amazingFX.get()) fx->transform()->SetLocalScale(engine::Vector3::one());
}

void CustomGameView::HideFinalGameplayFx() {
  SetActive(_amazingImage, false);
  GameObject* fx = _amazingFX.get();
  if (!fx) return;
  // Every system of the effect stops emitting (they may sit side by side under its root).
  for (engine::ParticleSystem* particles : fx->GetComponentsInChildren<engine::ParticleSystem>()) particles->Stop(false);
  engine::Object::Destroy(fx, kCelebrationLingerSeconds);
  // Letting go of the effect now keeps the fading copy out of reach: a new ShowFinalGameplayFx
  // within the 5 seconds makes its own without cutting the old one short, and a second hide finds
  // nothing to stop.
  _amazingFX.Reset();
}

// ---------------------------------------------------------------- [step hints]

void CustomGameView::SetFirstAdjustOnboarding(bool enable) { SetActive(_firstAdjustOnboarding, enable); }

void CustomGameView::SetFirstAdjustOnboardingPanel(int panel) {
  GameObject* hint = _firstAdjustOnboarding.get();
  if (!hint) return;
  engine::Transform* t = hint->transform();
  // An index that matches no child, such as -1, hides all of them. With three children and panel
  // 1, only the middle one stays on.
  for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(i == panel);
}

void CustomGameView::HideFirstAdjustOnboardingBackground() {
  // Only the image is disabled; the hint's own object and its panels are left as they are.
  if (engine::Image* background = _firstAdjustOnboardingBackground.get()) background->SetEnabled(false);
}

void CustomGameView::SetSmoothOnboarding(bool enable) {
  // The limit is exclusive: level index 39 still shows the hint, 40 does not. Hiding works at any
  // level, because a false enable wins over the limit.
  SetActive(_smoothOnboarding, enable && CurrentLevel() < kStepHintLevelLimit);
}

void CustomGameView::SetResizeOnboarding(bool enable) {
  SetActive(_resizeOnboarding, enable && CurrentLevel() < kStepHintLevelLimit);
}

void CustomGameView::SetAdjustOnboarding(bool enable) {
  // Here the limit is inclusive, unlike the two hints above: index 14 shows it, 15 does not.
  SetActive(_adjustOnboarding, enable && CurrentLevel() <= kAdjustHintLastLevel);
}

// ---------------------------------------------------------------- [accessory hints]

void CustomGameView::SetItemTextureOnboarding(bool enable) {
  if (CurrentLevel() > 0) return;
  if (enable) {
    // An index of 2 or more means the chain has reached this hint or gone past it, so it is not
    // opened again in the life of this view.
    if (_onboardingIndex > 1) return;
    SetActive(_itemTextureOnboarding, true);
    _onboardingIndex = 2;
  } else if (IsShowing(_itemTextureOnboarding)) {
    // The delayed call runs the overload without arguments, so the group hint follows half a
    // second after the pick. A hide request while the hint is not up starts no timer.
    Invoke("HideItemTextureOnboarding", kAccessoryHintDelay);
  }
}

void CustomGameView::HideItemTextureOnboarding(bool showNext) {
  SetActive(_itemTextureOnboarding, false);
  // The next hint needs the item panel open, because it explains that panel.
  // SetItemGroupOnboarding still applies its own level and index tests.
  if (showNext && !IsShowing(_itemGroupOnboarding) && ItemPanelActive()) SetItemGroupOnboarding(true);
}

void CustomGameView::SetItemGroupOnboarding(bool enable) {
  if (CurrentLevel() > 0) return;
  if (enable) {
    if (_onboardingIndex > 2) return;
    SetActive(_itemGroupOnboarding, true);
    _onboardingIndex = 3;
    return;
  }
  // This test has to come before the texture hint is switched off below, since a visible texture
  // hint alone is enough to move the chain on. The group hint itself stays for the delay.
  if (IsShowing(_itemTextureOnboarding) || IsShowing(_itemGroupOnboarding))
    Invoke("HideItemGroupOnboarding", kAccessoryHintDelay);
  SetActive(_itemTextureOnboarding, false);
}

void CustomGameView::HideItemGroupOnboarding() {
  SetActive(_itemGroupOnboarding, false);
  // There is no level or index test here, so the rotation hint opens on later levels too, whether
  // or not a group hint was up before.
  if (!IsShowing(_rotationOnboarding)) SetRotationOnboarding(true);
}

void CustomGameView::SetRotationOnboarding(bool enable) {
  // Read before the switch: afterwards the hint would already count as hidden and the zoom hint
  // would never follow.
  const bool wasShowing = IsShowing(_rotationOnboarding);
  SetActive(_rotationOnboarding, enable);
  if (enable) {
    // Raised only from 3 or below, so showing the hint again late in the chain does not set the
    // index back.
    if (_onboardingIndex <= 3) _onboardingIndex = 4;
  } else if (wasShowing && !_zoomPerformed) {
    SetZoomOnboarding(true);
  }
}

void CustomGameView::SetZoomOnboarding(bool enable) {
  SetActive(_zoomOnboarding, enable);
  if (enable) {
    if (_onboardingIndex <= 4) _onboardingIndex = 5;
    return;
  }
  // Any hide request counts as the zoom being done, even if the hint was not up; from then on
  // SetRotationOnboarding no longer opens it.
  _zoomPerformed = true;
  // Exactly 5 means the zoom hint was the last step reached. Moving to 6 right after makes the
  // finish hint a one-time event, however often the zoom hint is hidden later.
  if (CurrentLevel() == 0 && _onboardingIndex == 5) {
    SetItemFinishOnboarding(true);
    _onboardingIndex = 6;
  }
}

void CustomGameView::SetItemFinishOnboarding(bool enable) {
  if (CurrentLevel() > 0) return;
  SetActive(_itemFinishOnboarding, enable);
  if (enable) Invoke("HideItemFinishOnboarding", kFinishHintSeconds);
}

void CustomGameView::HideItemFinishOnboarding() { SetActive(_itemFinishOnboarding, false); }

bool CustomGameView::IsRotationOnboardingOpened() const { return IsShowing(_rotationOnboarding); }

bool CustomGameView::IsZoomOnboardingOpened() const { return IsShowing(_zoomOnboarding); }

// ---------------------------------------------------------------- [gauge]

void CustomGameView::ShowGauge(engine::Sprite* sprite, float target) {
  GameObject* gauge = _sizeGauge.get();
  if (!gauge) return;
  gauge->SetActive(true);
  // Puts the cursor back at the empty end, so a new step does not begin with the fill of the last
  // one.
  UpdateSizeGauge(0);
  engine::Transform* t = gauge->transform();
  if (sprite && t->childCount() > 0)
    if (auto* picture = t->GetChild(0)->gameObject()->GetComponent<engine::Image>()) picture->SetSprite(sprite);
  // A target of 1 puts the marker at x = 0, 0.75 gives (0.75 - 1) * -160 = 40, and 1.25 gives -40.
  // Smaller targets therefore lie further to the right.
  if (engine::RectTransform* marker = _sizeGaugeLimit.get())
    marker->SetAnchoredPosition(engine::Vector2((target - 1.0f) * -kGaugeTargetSpan, 0));
}

void CustomGameView::UpdateSizeGauge(float percent) {
  engine::RectTransform* cursor = _sizeGaugeCursor.get();
  if (!cursor) return;
  const float p = std::clamp(percent, 0.0f, 1.0f);
  const engine::Vector2 at = cursor->anchoredPosition();
  // Moves in a straight line between the stored x and its mirror image. With an offset of -120, 0
  // gives -120, 0.5 gives 0 and 1 gives 120; the height is left alone.
  cursor->SetAnchoredPosition(engine::Vector2(_maxSizeGaugeCursorOffset + p * (-2.0f * _maxSizeGaugeCursorOffset), at.y));
}

void CustomGameView::HideGauge() { SetActive(_sizeGauge, false); }

// ---------------------------------------------------------------- [accessory step and pose]

void CustomGameView::SetRotationUI(bool enable) { SetActive(_rotationUI, enable); }

void CustomGameView::SetSecondaryRotationUI(bool enable) { SetActive(_rotationSecondaryUI, enable); }

void CustomGameView::SetupItems(const std::vector<ItemSelectionData>& items) {
  ActivateItemPanel();
  if (ItemSelection* panel = _itemSelection.get()) panel->Setup(items);
  SetActive(_finishButton, true);
  SetSecondaryRotationUI(true);
}

// Reopens the step with what the last SetupItems put into the panel; nothing is filled again.
void CustomGameView::ShowItems() {
  SetSecondaryRotationUI(true);
  ActivateItemPanel();
  SetActive(_finishButton, true);
}

// The order walks the chain to its end, because each hide can open the next hint. At level index 0
// with the texture hint up and the panel open, the index goes from 2 to 3 (group), 4 (rotation), 5
// (zoom) and 6 (finish), and the last hint call removes the finish hint. In another order one of
// them would stay on screen.
void CustomGameView::HideAccessorySelection() {
  HideItemTextureOnboarding(true);
  HideItemGroupOnboarding();
  SetRotationUI(false);
  SetSecondaryRotationUI(false);
  SetRotationOnboarding(false);
  SetZoomOnboarding(false);
  HideItemFinishOnboarding();
  // The finish button sits beside the item panel, which goes by itself when validated: the button
  // goes with it (ShowItems brings it back).
  SetActive(_finishButton, false);
}

void CustomGameView::ShowEndScreenshot() {
  SetActive(_endScreenshot, true);
  SetRotationUI(true);
}

void CustomGameView::TakeEndScreenshot() {
  // The pose panel and the rotation controls are switched off before the manager is called, so
  // they are already down when it takes over.
  SetActive(_endScreenshot, false);
  SetRotationUI(false);
  GameSounds::Play(GameSounds::Sound::Shutter);
  if (CustomGameManager* game = Game()) game->DoEndScreenshot();
}

void CustomGameView::ShowClothUnlock(const std::vector<Ref<AccessoryScriptable>>& clothes) {
  ClothUnlockView* popup = _clothUnlock.get();
  if (!popup) return;
  // Setup has to run first, since it decides whether there is anything to show. Its result can be
  // dropped because Show makes that check itself.
  popup->Setup(clothes);
  popup->Show();
}

void CustomGameView::OnFinishButton() {
  // Only an open panel is validated: the step ends once.
  if (ItemPanelActive()) _itemSelection->Validate();
}

// ---------------------------------------------------------------- [extra coins]

void CustomGameView::AskExtraMoney() {
  // Only asks for the video. The reward comes back later through OnRewardValidated, so no coins
  // are added here.
  if (CustomGameManager* game = Game()) game->AskExtraMoneyFromInGameShop();
}

void CustomGameView::HandleRewardValidated(CustomAds::RVType type) {
  if (type != CustomAds::RVType::INGAME_SHOP_EXTRA_MONEY || !IsShowing(_notEnoughMoneyPanel)) return;
  SetActive(_extraMoneyButton, false);
  SetActive(_extraMoneyReward, true);
  // This count is only for the flight of coins; the amount credited is up to GiveExtraMoney.
  if (CoinsTranslateAnim* flight = _rewardAnim.get()) flight->PlayAnim(kExtraMoneyCoins);
  // Both timers start together: the coins are credited at 0.5 s, while the flight was started at
  // once, and the panel closes at 2 s. The credit delay has to stay the shorter one for the player
  // to see the reward arrive.
  Invoke("IncreaseCoinAmount", kExtraMoneyCreditDelay);
  Invoke("CloseNotEnoughMoney", kExtraMoneyCloseDelay);
}

void CustomGameView::IncreaseCoinAmount() {
  if (Alpha() < 1.0f) return;
  if (CustomGameManager* game = Game()) game->GiveExtraMoney();
}

void CustomGameView::CloseNotEnoughMoney() {
  // The panel is ready for its next opening: video button back, reward display away.
  SetActive(_notEnoughMoneyPanel, false);
  SetActive(_extraMoneyReward, false);
  SetActive(_extraMoneyButton, true);
}

// ---------------------------------------------------------------- [leaving]

void CustomGameView::GoHome() {
  // The cover goes up before the reload is requested, so the level is already hidden when the
  // scene changes.
  SetActive(_loadingScreen, true);
  if (GameManager* game = GameManager::Instance()) game->ReloadScene(false);
}
