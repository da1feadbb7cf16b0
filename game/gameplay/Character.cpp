/*
 * Runs a level from intro to end pose as a list of steps held in _gameplays. StartLevel plays the
 * curtain intro and then calls HandleNextGameplay, which moves _gameplayIndex on, sets up the next
 * step, and launches the ending after the last one; the adjust and accessory steps call it again
 * when they finish. OnEnable ties events from the garments, the item screens and the end screens
 * to the Handle methods, which change the avatar, the clothes rig, the chat and the HUD.
 * _actionIndex picks the garment within a step, and _waiting holds back adjust input while it is
 * set.
 */
#include "game/gameplay/Character.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/economy/CustomCurrencyPanel.h"
#include "game/state/CustomGameManager.h"
#include "game/persistent/SettingsKeys.h"
#include "game/gameplay/AnimatorNames.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/screens/CustomMainMenuView.h"
#include "game/gameplay/MeshDataScriptable.h"
#include "game/items/AccessoryScriptable.h"
#include "game/items/AccessoryWearing.h"
#include "game/gameplay/ModificationStatus.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "game/gameplay/cloth/CharacterClothColor.h"
#include "game/gameplay/cloth/CharacterClothResize.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"
#include "game/screens/Accessory.h"
#include "game/screens/AccessoryColor.h"
#include "game/screens/ItemGroupUI.h"
#include "game/screens/ItemSelection.h"
#include "game/services/CustomAds.h"
#include "game/screens/CustomGameView.h"
#include "game/services/HapticManager.h"
#include "game/screens/Chat.h"
#include "game/screens/CustomSuccessView.h"
#include "game/screens/EndScreenshot.h"
#include "game/screens/EndScreenshotPose.h"

using engine::Animator;
using engine::Ref;
using engine::SkinnedMeshRenderer;
using engine::Vector2;
using engine::Vector3;

ATELIER_REFLECT(Character) {
  // DoLaunchEnding and FinalLaunchEnding are registered as methods because the ending calls them
  // by name through Invoke, so a rename has to be made here and at the Invoke calls together.
  b.Field("_levelTitle", &Character::_levelTitle)
      .Field("_levelTitleKeyword", &Character::_levelTitleKeyword)
      .Field("_gameplays", &Character::_gameplays)
      .Field("_successView", &Character::_successView)
      .Field("_clothAnimator", &Character::_clothAnimator)
      .Field("_introFirstCamera", &Character::_introFirstCamera)
      .Field("_gameCamera", &Character::_gameCamera)
      .Field("_drape", &Character::_drape)
      .Field("_iron", &Character::_iron)
      .Field("_startMeshData", &Character::_startMeshData)
      .Field("_accessoryMeshData", &Character::_accessoryMeshData)
      .Field("_items", &Character::_items)
      .Field("_status", &Character::_status)
      .Field("_menuView", &Character::_menuView)
      .Field("_gameView", &Character::_gameView)
      .Method("DoLaunchEnding", &Character::DoLaunchEnding)
      .Method("FinalLaunchEnding", &Character::FinalLaunchEnding);
}

namespace {

constexpr const char* kAnchorLayerName = "Anchor";

// PickAnchor casts with this mask to find an adjust spot and with its inverse to find the cloth
// behind the spot.
int AnchorMask() { return engine::LayerMask::GetMask({kAnchorLayerName}); }

// A null animator is skipped, which lets callers pass on a lookup that may have found nothing,
// such as a head without an animator.
void Fire(Animator* animator, const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

}  // namespace

// ---------------------------------------------------------------- [set-up]

CustomGameManager* Character::Game() { return dynamic_cast<CustomGameManager*>(GameManager::Instance()); }

// Levels count from 0. Without a CustomGameManager the answer is false, so the first-level
// onboarding stays off.
bool Character::IsFirstLevel() {
  CustomGameManager* game = Game();
  return game && game->CurrentLevel() == 0;
}

// References that are already set win; the searches fill only the empty ones. The avatar search
// includes inactive children, and the stored avatar is switched on here so that the later body,
// head and animator lookups have a model to work on.
void Character::Awake() {
  if (!_menuView) _menuView = CustomMainMenuView::Find();
  if (!_gameView) _gameView = CustomGameView::Find();
  if (!_successView) _successView = engine::FindObjectOfType<CustomSuccessView>();
  _avatar = gameObject()->GetComponentInChildren<CharacterAvatar>(true);
  if (CharacterAvatar* a = _avatar.get()) a->SwitchAvatar(a->StoredIndex());
}

namespace {

// The components of one kind under `root`, inactive ones included, in hierarchy order.
template <class T>
std::vector<Ref<T>> Gather(engine::GameObject* root) {
  std::vector<Ref<T>> out;
  for (T* c : root->GetComponentsInChildren<T>(true)) out.emplace_back(c);
  return out;
}

}  // namespace

// _actionIndex counts through these lists, so moving a garment in the hierarchy changes when the
// player works on it.
void Character::GatherClothes() {
  _clothesToSmooth = Gather<CharacterClothSmooth>(gameObject());
  _clothesToResize = Gather<CharacterClothResize>(gameObject());
  _clothesToAdjust = Gather<CharacterClothAdjust>(gameObject());
  _clothesToColor = Gather<CharacterClothColor>(gameObject());
}

// The garments are gathered first because the loops below subscribe to the lists just filled; a
// garment added later is not heard until the next enable. The lambdas capture this, so none of
// them may outlive the component.
void Character::OnEnable() {
  GatherClothes();
  if (CustomMainMenuView* menu = _menuView.get()) {
    _subscriptions.push_back(menu->OnAvatarSelected.Subscribe([this](int index) { HandleAvatarSelected(index); }));
    _subscriptions.push_back(menu->OnAvatarSelectionDone.Subscribe([this](bool fromUI) { HandleAvatarSelectionDone(fromUI); }));
  }
  for (const Ref<CharacterClothSmooth>& cloth : _clothesToSmooth)
    _subscriptions.push_back(cloth->OnSmoothDone.Subscribe([this](Vector3 p) { HandleSmoothDone(p); }));
  for (const Ref<CharacterClothAdjust>& cloth : _clothesToAdjust) {
    _subscriptions.push_back(
        cloth->OnObjectiveWrong.Subscribe([this](int score, Vector3 p) { HandleAdjustObjectiveWrong(score, p); }));
    _subscriptions.push_back(cloth->OnObjectiveDone.Subscribe([this](Vector3 p) { HandleAdjustObjectiveDone(p); }));
    _subscriptions.push_back(cloth->OnObjectivesDone.Subscribe([this] { HandleAdjustObjectivesDone(); }));
  }
  _subscriptions.push_back(Accessory::OnAccessorySelected.Subscribe(
      [this](const AccessoryScriptable* a, const std::string& group, bool pre) { HandleAccessorySelected(a, group, pre); }));
  _subscriptions.push_back(AccessoryColor::OnAccessoryColorSelected.Subscribe(
      [this](const PaletteColorScriptable* color, bool pre) { HandleAccessoryColorSelected(color, pre); }));
  _subscriptions.push_back(ItemGroupUI::OnItemGroupSelected.Subscribe(
      [this](const ItemSelectionData& data, bool pre) { HandleGroupSelected(data, pre); }));
  _subscriptions.push_back(ItemSelection::OnAllItemsValited.Subscribe([this] { HandleAllItemsValidated(); }));
  _subscriptions.push_back(CustomCurrencyPanel::OnPopupActivity.Subscribe([this](bool appear) { HandlePopupActivity(appear); }));
  _subscriptions.push_back(CustomGameView::OnPopupActivity.Subscribe([this](bool appear) { HandlePopupActivity(appear); }));
  _subscriptions.push_back(EndScreenshot::OnBackClicked.Subscribe([this] { HandleBackClicked(); }));
  _subscriptions.push_back(
      EndScreenshotPose::OnEndPoseSelected.Subscribe([this](const AvatarPose& pose) { HandleEndPoseSelected(pose); }));
}

// The list holds the subscriptions made in OnEnable, and emptying it is what ends them; a
// subscription added to the class has to go into it too.
void Character::OnDisable() { _subscriptions.clear(); }

void Character::Start() {
  // The search includes inactive objects, since the iron may stay switched off until a smooth step
  // shows it.
  if (engine::GameObject* iron = _iron.get()) _ironFX = iron->GetComponentInChildren<engine::ParticleSystem>(true);
  if (ModificationStatus* status = _status.get()) status->gameObject()->SetActive(false);
  _ironTargetAngles = Vector3(180, 0, 180);
  _chat = engine::FindObjectOfType<Chat>();
  if (CustomMainMenuView* menu = _menuView.get()) menu->InitWorldText(_levelTitle);
  if (CustomGameView* hud = _gameView.get()) hud->InitWorldTexts(_levelTitle, _levelTitleKeyword);
}

void Character::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    // Position and screen size are both passed in pixels, so HandleCornerPress can judge by
    // fractions of the screen without asking the input system itself.
    const Vector3 p = engine::Input::mousePosition();
    HandleCornerPress(Vector2(p.x, p.y),
                      Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())));
  }
  UpdateIron();
}

// ---------------------------------------------------------------- [intro and sequencer]

void Character::StartReal() {
  // The avatar's own stored index is preferred, and the saved setting serves when there is no
  // avatar. The selection comes before the mesh work because mainRenderer returns the body of the
  // current avatar.
  CharacterAvatar* model = avatar();
  HandleAvatarSelected(model ? model->StoredIndex() : SettingsKeys::kAvatarIndex.Get());
  HandleAvatarSelectionDone(false);
  // The uncut body is copied before the start cut is made, since ResetBodyMesh later restores this
  // copy. Without start mesh data nothing is cut and no copy is kept.
  if (MeshDataScriptable* data = _startMeshData.get()) {
    if (SkinnedMeshRenderer* body = mainRenderer(); body && body->sharedMesh())
      _defaultBodyMesh = engine::Mesh::Instantiate(*body->sharedMesh());
    GenerateNewBodyMesh(*data);
  }
  if (Animator* a = startAvatarAnimator()) a->Play(AnimatorNames::kIdle, 0, 0.0f);
  if (Animator* rig = _clothAnimator.get()) rig->Play(AnimatorNames::kIdle, 0, 0.0f);
}

void Character::StartLevel() { StartRoutine(PlayIntroCutscene()); }

// The changeover happens behind the closed curtain: the camera comes on and the body is restored
// after half a second, the animators are rebound after another half, and a frame ends before the
// curtain opens, so the player does not see the jump. The first step starts once the curtain
// object is off, and the game is unlocked last, when that step is set up. This takes about 2
// seconds in all.
engine::Routine Character::PlayIntroCutscene() {
  if (CustomMainMenuView* menu = _menuView.get()) menu->HideCharacterSelectionButton();
  if (CustomGameManager* game = Game()) game->HandleRealLevelStart();
  Fire(_drape.get(), AnimatorNames::kClose);
  co_await engine::Seconds(0.5f);

  if (engine::GameObject* camera = _gameCamera.get()) camera->SetActive(true);
  // The check matches StartReal, which fills _defaultBodyMesh only when start mesh data exists;
  // resetting without it would hand the body an empty mesh reference.
  if (_startMeshData) ResetBodyMesh();
  co_await engine::Seconds(0.5f);

  if (Animator* a = startAvatarAnimator()) a->Rebind();
  if (Animator* rig = _clothAnimator.get()) rig->Rebind();
  co_await engine::EndOfFrame();

  Fire(_drape.get(), AnimatorNames::kOpen);
  co_await engine::Seconds(1.0f);

  if (Animator* drape = _drape.get()) drape->gameObject()->SetActive(false);
  HandleNextGameplay();
  if (CustomGameManager* game = Game()) game->UnlockGame();
}

// True for a step that has another one after it. With 3 steps, indices 0 and 1 give true, while 2
// (the last) and -1 (not started) give false.
bool Character::IsEndOfInnerStep(int gameplayIndex, int stepCount) {
  return gameplayIndex >= 0 && gameplayIndex <= stepCount - 2;
}

// Each call moves the level on by one step, so it must be called once per finished step. The end
// of the old step is reported before the index changes. With 3 steps, the call that takes the
// index from 2 to 3 launches the ending, and a further call returns without launching it twice.
void Character::HandleNextGameplay() {
  const int count = static_cast<int>(_gameplays.size());
  if (IsEndOfInnerStep(_gameplayIndex, count))
    if (CustomGameManager* game = Game()) game->OnGameplayEnd();
  ++_gameplayIndex;
  if (_gameplayIndex == count) {
    LaunchEnding();
    return;
  }
  if (_gameplayIndex > count) return;
  _actionIndex = 0;

  const Gameplay& step = _gameplays[static_cast<size_t>(_gameplayIndex)];
  // Showing comes before hiding, so a mesh listed in both ends up hidden.
  for (const Ref<SkinnedMeshRenderer>& mesh : step.meshesToShow)
    if (mesh) mesh->gameObject()->SetActive(true);
  for (const Ref<SkinnedMeshRenderer>& mesh : step.meshesToHide)
    if (mesh) mesh->gameObject()->SetActive(false);

  switch (step.action) {
    case GameplayAction::Adjust:
      // On the very first level the chat waits for the first objective and the first-adjust
      // onboarding shows instead.
      if (!IsFirstLevel()) SetChatVisible(true);
      if (CustomGameView* hud = _gameView.get(); hud && IsFirstLevel()) {
        hud->SetFirstAdjustOnboarding(true);
        hud->SetFirstAdjustOnboardingPanel(kFirstAdjustGrabPanel);
      }
      HandleNextAdjust();
      break;
    case GameplayAction::Resize:
      if (CustomGameView* hud = _gameView.get()) hud->SetResizeOnboarding(true);
      SetChatVisible(false);
      HandleNextResize();
      break;
    case GameplayAction::Smooth:
      if (engine::GameObject* iron = _iron.get()) {
        iron->SetActive(true);
        iron->transform()->SetPosition(Vector3(2, 0, 0));
      }
      if (CustomGameView* hud = _gameView.get()) hud->SetSmoothOnboarding(true);
      SetChatVisible(true);
      HandleNextSmooth();
      break;
    case GameplayAction::Accessory: {
      SetChatVisible(false);
      CrossFadeAvatarAndRig(AnimatorNames::kIdle, 0.05f);
      if (engine::GameObject* anchor = engine::GameObject::Find("Anchor")) anchor->SetActive(false);
      if (CustomGameView* hud = _gameView.get()) {
        hud->SetupItems(_items);
        hud->SetItemTextureOnboarding(true);
      }
      if (MeshDataScriptable* data = _accessoryMeshData.get()) GenerateNewBodyMesh(*data);
      // After an adjust step the camera is already on its way to the accessory view.
      OnAccessoryStepStarted.Invoke(_gameplayIndex > 0 && _gameplays[_gameplayIndex - 1].action != GameplayAction::Adjust);
      break;
    }
    // These steps need no set-up here; the level stays on them until HandleNextGameplay is called
    // again.
    case GameplayAction::Cut:
    case GameplayAction::Empty:
      break;
  }
}

void Character::HandleAvatarSelected(int index) {
  // The index is saved before the switch, so the choice is kept even when there is no avatar to
  // show it on.
  SettingsKeys::kAvatarIndex.Set(index);
  engine::PlayerPrefs::Save();
  if (CharacterAvatar* a = avatar()) a->SwitchAvatar(index);
}

void Character::HandleAvatarSelectionDone(bool fromUI) {
  // After a change of avatar the cached animator may belong to the former model, so it is dropped
  // and looked up again for both kinds of call. Only a choice from the UI restarts the idle state,
  // on avatar and rig alike to keep them in step.
  _avatarAnimator.Reset();
  Animator* a = startAvatarAnimator();
  if (!fromUI) return;
  if (a) a->Play(AnimatorNames::kIdle, 0, 1.0f);
  if (Animator* rig = _clothAnimator.get()) rig->Play(AnimatorNames::kIdle, 0, 1.0f);
}

// ---------------------------------------------------------------- [adjust]

void Character::HandleNextAdjust() {
  // An index past the last garment is ignored, which also covers a level without adjust garments.
  if (_actionIndex >= AdjustClothCount()) return;
  CharacterClothAdjust* cloth = _clothesToAdjust[static_cast<size_t>(_actionIndex)].get();
  if (!cloth) return;
  cloth->SetupCamera(_gameCamera.get());
  cloth->SetupBody(mainRenderer());
  if (IsFirstLevel() && _actionIndex == 0 && !cloth->objectives().empty())
    if (CharacterClothAdjustObjective* first = cloth->objectives().front().get()) first->PutAnchorOnTop();
}

// Null means that no garment is there to adjust, either because the index is out of range or
// because the garment is gone. Callers test the result before they use it.
CharacterClothAdjust* Character::CurrentAdjustCloth() const {
  if (_actionIndex < 0 || _actionIndex >= AdjustClothCount()) return nullptr;
  return _clothesToAdjust[static_cast<size_t>(_actionIndex)].get();
}

// Two casts go along the same ray. The first collects the anchor hits and keeps the best one; the
// second finds the surface to grab, with the anchor layer masked out so that an anchor cannot
// block it. Both must hit, otherwise the result is false and the outputs stay untouched. Either
// output pointer may be null.
bool Character::PickAnchor(const engine::Ray& ray, engine::RaycastHit* anchor, engine::RaycastHit* grab) {
  const int anchorMask = AnchorMask();
  std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray, kRaycastDistance, anchorMask);
  if (hits.empty()) return false;
  // Nearest collider position to its own hit point in the screen plane; the earlier hit wins ties.
  size_t best = hits.size();
  float bestDistance = 0;
  for (size_t i = 0; i < hits.size(); ++i) {
    engine::Transform* t = hits[i].transform();
    if (!t) continue;
    const Vector3 c = t->position();
    // Depth is ignored, and the squares are compared without a root because the order is the same.
    // A collider at (1, 2) hit at (1.3, 2.4) scores 0.09 + 0.16 = 0.25 and loses to one that
    // scores 0.2.
    const float dx = c.x - hits[i].point.x;
    const float dy = c.y - hits[i].point.y;
    const float d = dx * dx + dy * dy;
    // best equal to hits.size() means that nothing is chosen yet, so the first usable hit is taken
    // whatever its distance.
    if (best == hits.size() || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  if (best == hits.size()) return false;
  engine::RaycastHit garment;
  if (!engine::Physics::Raycast(ray, &garment, kRaycastDistance, ~anchorMask)) return false;
  if (anchor) *anchor = hits[best];
  if (grab) *grab = garment;
  return true;
}

// True means that a drag has begun. _updating is set only then, and DoAdjustModification ignores
// pointer moves without it. The press is refused while waiting, past the last garment, without a
// main camera, or when PickAnchor finds nothing.
bool Character::StartAdjustModification(float screenX, float screenY) {
  if (_waiting || _actionIndex >= AdjustClothCount()) return false;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  engine::RaycastHit anchor;
  engine::RaycastHit grab;
  if (!PickAnchor(camera->ScreenPointToRay(Vector2(screenX, screenY)), &anchor, &grab)) return false;
  // The first-objective check applies on the very first level, first cloth, until it is passed.
  const bool checkIsFirst = IsFirstLevel() && _actionIndex == 0 && !_isFirstPassed;
  CharacterClothAdjustObjective* objective = nullptr;
  // The collider that was hit may sit below its objective in the hierarchy, so the search climbs
  // through the parents to the nearest one. If there is none, null goes on to StartModification.
  for (engine::Transform* t = anchor.transform(); t && !objective; t = t->parent())
    objective = t->gameObject()->GetComponent<CharacterClothAdjustObjective>();
  CharacterClothAdjust* cloth = CurrentAdjustCloth();
  if (!cloth || !cloth->StartModification(objective, grab.point, checkIsFirst)) return false;
  if (checkIsFirst && cloth->currentObjectiveIndex() > 0) return false;
  CustomGameView* hud = _gameView.get();
  if (hud && checkIsFirst) hud->SetFirstAdjustOnboardingPanel(kFirstAdjustDragPanel);
  _updating = true;
  if (hud) hud->HideFirstAdjustOnboardingBackground();
  HapticManager::PlayModificationHaptic();
  return true;
}

void Character::DoAdjustModification(Vector2 screenPoint) {
  if (_waiting || !_updating || _actionIndex >= AdjustClothCount()) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::RaycastHit hit;
  // Anchors are masked out here as well; otherwise the ray could stop at an anchor instead of the
  // surface behind it. A ray that hits nothing sends the garment no update for this move.
  if (engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), &hit, kRaycastDistance, ~AnchorMask())) {
    if (CharacterClothAdjust* cloth = CurrentAdjustCloth()) cloth->DoModification(hit.point);
  }
}

void Character::EndAdjustModification() {
  if (_waiting || !_updating) return;
  if (CharacterClothAdjust* cloth = CurrentAdjustCloth()) {
    cloth->EndModification();
    HapticManager::PlayModificationEndHaptic();
  }
}

// A score of 1 is a near miss and gets a smile; any other score gets the red face, the angry
// reaction and a negative chat mood. Until the first objective of the very first level is passed,
// such a miss also takes the onboarding back to its grab panel and shows the anchor again for
// another try.
void Character::HandleAdjustObjectiveWrong(int score, Vector3 position) {
  if (score == 1) {
    if (ModificationStatus* status = _status.get()) status->ShowAlmost(position);
    FireOnAvatarAndRig(AnimatorNames::kSmile);
    FireOnHead(AnimatorNames::kSmile);
    return;
  }
  if (IsFirstLevel() && _actionIndex == 0 && !_isFirstPassed) {
    if (CustomGameView* hud = _gameView.get()) hud->SetFirstAdjustOnboardingPanel(kFirstAdjustGrabPanel);
    if (CharacterClothAdjust* cloth = CurrentAdjustCloth()) cloth->ShowObjectiveAnchor();
  }
  if (ModificationStatus* status = _status.get()) status->ShowTooFar(position);
  StartRoutine(LerpRedSkin());
  FireOnAvatarAndRig(AnimatorNames::kAngry);
  FireOnHead(AnimatorNames::kAngry);
  SetChatMood(ChatMessage::MessageType::Negative);
}

// Fades the head to a redder tint, holds it and fades back. t changes by 2 per second, so this
// takes about 0.5 s up, 0.5 s held and 0.5 s down. The head is kept as a Ref and tested at each
// write, because it may be gone after a wait.
engine::Routine Character::LerpRedSkin() {
  SkinnedMeshRenderer* h = head();
  if (!h) co_return;
  Ref<SkinnedMeshRenderer> headRef(h);
  engine::Material* material = h->GetSharedMaterial(0);
  // The base colour is read from the material, which the fade does not change, so a second fade
  // begun during the first still starts from the same colour. A base of (0.8, 0.6, 0.5) gives a
  // red of (0.88, 0.54, 0.45).
  const engine::Color start = material ? material->GetColor("_Color") : engine::Color::white();
  const engine::Color red(start.r * 1.1f, start.g * 0.9f, start.b * 0.9f, 1.0f);
  auto apply = [&](float t) {
    if (!headRef) return;
    engine::MaterialPropertyBlock block;
    // The current block is read first so that other overrides on slot 0 survive the write.
    headRef->GetPropertyBlock(block, 0);
    // t can run past 1 or below 0 on the last frame of a fade; the clamp makes it end on the red
    // or on the start colour.
    block.SetColor("_Color", start + (red - start) * std::clamp(t, 0.0f, 1.0f));
    headRef->SetPropertyBlock(block, 0);
  };
  float t = 0;
  while (t < 1) {
    t += 2 * engine::Time::deltaTime();
    apply(t);
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(0.5f);
  t = 1;
  while (t > 0) {
    t -= 2 * engine::Time::deltaTime();
    apply(t);
    co_await engine::NextFrame();
  }
}

void Character::HandleAdjustObjectiveDone(Vector3 position) {
  // The chat that the adjust step held back on the very first level appears with the first
  // success, and _isFirstPassed keeps this block from running again.
  if (IsFirstLevel() && !_isFirstPassed) {
    SetChatVisible(true);
    if (CustomGameView* hud = _gameView.get()) hud->SetFirstAdjustOnboarding(false);
    _isFirstPassed = true;
  }
  StartRoutine(ObjectiveDoneSequence(position));
}

// The praise follows a quarter of a second after the success, with the label 0.125 below the spot,
// so y 1.5 becomes 1.375. Clearing _updating ends the drag: pointer moves are ignored until
// StartAdjustModification succeeds again.
engine::Routine Character::ObjectiveDoneSequence(Vector3 position) {
  if (CustomGameView* hud = _gameView.get(); hud && IsFirstLevel() && _actionIndex == 0) hud->SetFirstAdjustOnboarding(false);
  co_await engine::Seconds(0.25f);
  if (ModificationStatus* status = _status.get())
    status->ShowPerfect(Vector3(position.x, position.y - 0.125f, position.z));
  FireOnAvatarAndRig(AnimatorNames::kHappy);
  FireOnHead(AnimatorNames::kHappy);
  SetChatMood(ChatMessage::MessageType::Positive);
  _updating = false;
  _waiting = false;
}

void Character::HandleAdjustObjectivesDone() { StartRoutine(ObjectivesDoneSequence()); }

engine::Routine Character::ObjectivesDoneSequence() {
  // The event is sent before the index changes and carries true for the last garment. With 2
  // garments, index 0 compares 1 with 2 and gives false, and index 1 compares 2 with 2 and gives
  // true.
  OnClothObjectivesDone.Invoke(_actionIndex + 1 == AdjustClothCount());
  co_await engine::Seconds(0.5f);
  ++_actionIndex;
  if (_actionIndex < AdjustClothCount()) {
    HandleNextAdjust();
    co_return;
  }
  SetChatVisible(false);
  CustomGameManager* game = Game();
  // Only interstitial setup 3 adds this effect, which delays the next step by 3 seconds. The view
  // is fetched again after the wait rather than held, since it may be gone by then.
  if (game && game->InterstitialsSetup() == 3) {
    if (CustomGameView* hud = _gameView.get()) hud->ShowFinalGameplayFx();
    co_await engine::Seconds(3.0f);
    if (CustomGameView* hud = _gameView.get()) hud->HideFinalGameplayFx();
  }
  HandleNextGameplay();
}

void Character::ForceAdjustModification() {
  if (CharacterClothAdjust* cloth = CurrentAdjustCloth()) cloth->ForceModification();
}

// Fails the garment on purpose but still moves on through the same sequence as a success. The
// flags are cleared here because ObjectiveDoneSequence, which clears them after a solved
// objective, is not started by this method.
void Character::ForceWrongAdjustModification() {
  if (CharacterClothAdjust* cloth = CurrentAdjustCloth()) cloth->ForceWrongModification();
  FireOnAvatarAndRig(AnimatorNames::kAngry);
  SetChatMood(ChatMessage::MessageType::Negative);
  _updating = false;
  _waiting = false;
  StartRoutine(ObjectivesDoneSequence());
}

// ---------------------------------------------------------------- [accessory step]

void Character::HandleGroupSelected(const ItemSelectionData& data, bool fromPreselection) {
  // Stored for a preselection too, because the colour and accessory handlers read _selectedItem to
  // learn which garment, mesh and slot a pick applies to. A group must therefore be selected
  // before its items.
  _selectedItem = data;
  if (fromPreselection) return;
  if (CustomGameView* hud = _gameView.get()) hud->SetItemGroupOnboarding(false);
  if (CustomGameManager* game = Game()) game->OnAccessorySwitched();
}

void Character::HandleAccessoryColorSelected(const PaletteColorScriptable* color, bool fromPreselection) {
  if (CharacterClothColor* cloth = _selectedItem.clothColor.get()) cloth->SetColor(color);
  // A preselection applies the colour silently; only the player's own pick ends the hint and
  // brings the reaction and the haptic.
  if (fromPreselection) return;
  if (CustomGameView* hud = _gameView.get()) hud->SetItemTextureOnboarding(false);
  PlayReactAnimation();
  HapticManager::PlayModificationHaptic();
}

void Character::HandleAccessorySelected(const AccessoryScriptable* accessory, const std::string& groupName,
                                        bool fromPreselection) {
  if (!accessory) return;
  Animator* animator = startAvatarAnimator();
  // The group is searched under the animated object, or under the avatar itself when it has no
  // animator. It stays null when neither exists or the name is empty.
  engine::Transform* animated = animator ? animator->transform() : (avatar() ? avatar()->transform() : nullptr);
  engine::Transform* group = animated && !groupName.empty() ? animated->Find(groupName) : nullptr;

  // 1-2. The holder of the accessory under its group's node, or the whole group taken off.
  if (!accessory->parentName.empty()) {
    AccessoryWearing::ShowHolder(group, *accessory, nullptr);
  } else if (group) {
    for (int c = 0; c < group->childCount(); ++c) group->GetChild(c)->gameObject()->SetActive(false);
  }

  // 3. Body shapes, and the feet of every garment that has them.
  AccessoryWearing::SetShapes(mainRenderer(), _clothAnimator ? _clothAnimator->gameObject() : nullptr, *accessory,
                              nullptr);

  // 4-5. Garment meshes of the clothes rig switched on (with their new materials) or off.
  engine::Transform* rig = _clothAnimator ? _clothAnimator->transform() : nullptr;
  // Garments are matched by their exact object name. New materials go on before the garment is
  // shown, and a name in both lists ends up inactive because the second check comes later.
  for (int i = 0; rig && i < rig->childCount(); ++i) {
    engine::GameObject* garment = rig->GetChild(i)->gameObject();
    const auto listed = [&](const std::vector<std::string>& names) {
      return std::find(names.begin(), names.end(), garment->name()) != names.end();
    };
    if (listed(accessory->meshesToActivate)) {
      if (!accessory->materialsToPutOnMeshes.empty())
        if (auto* mesh = garment->GetComponent<SkinnedMeshRenderer>()) mesh->SetSharedMaterials(accessory->materialsToPutOnMeshes);
      garment->SetActive(true);
    }
    if (listed(accessory->meshesToDeactivate)) garment->SetActive(false);
  }

  // 6. Make-up or shoes without a related mesh; a pattern on the related mesh's slot otherwise.
  SkinnedMeshRenderer* related = _selectedItem.relatedMesh.get();
  const bool none = accessory->name().find(kNoneName) != std::string::npos;
  // Without a related mesh the item goes on the character itself. A first material set named for
  // the head skin changes the make-up, and shoes set the height of the whole character to their
  // offset, with x and z at 0.
  if (!related) {
    const std::vector<AccessoryMaterial>& sets = accessory->accessoryMaterials;
    if (!sets.empty() && sets.front().skinName == kAccessoryHeadSkin)
      if (CharacterAvatar* a = avatar()) a->SetMakeup(sets.front().texture.get());
    if (AccessoryWearing::IsShoes(*accessory))
      transform()->SetPosition(Vector3(0, accessory->extraOffsetY, 0));
  } else if (!none) {
    related->gameObject()->SetActive(true);
    // A negative index counts as slot 0. If the mesh has too few slots, the list is refilled with
    // its first material up to the wanted slot: one material and slot 2 give three entries. first
    // is a copy of its own because assign overwrites the list it came from.
    const int slot = std::max(0, _selectedItem.materialIndex);
    std::vector<Ref<engine::Material>> slots = related->sharedMaterials();
    if (static_cast<int>(slots.size()) < slot + 1) {
      const Ref<engine::Material> first = slots.empty() ? Ref<engine::Material>() : slots.front();
      slots.assign(static_cast<size_t>(slot) + 1, first);
    }
    // The slot receives a copy of the material, which keeps changes made on this mesh away from
    // the one the accessory refers to.
    if (!accessory->accessoryMaterials.empty())
      for (const Ref<engine::Material>& m : accessory->accessoryMaterials.front().materials)
        if (m) slots[static_cast<size_t>(slot)] = m->CreateCopy();
    related->SetSharedMaterials(std::move(slots));
  } else if (accessory->hideRelated) {
    // A none item takes the related mesh off only when it asks for that; otherwise the mesh keeps
    // its present look.
    related->gameObject()->SetActive(false);
  }

  // 7. The player's own pick: a reaction.
  if (fromPreselection) return;
  if (CustomGameView* hud = _gameView.get()) hud->SetItemTextureOnboarding(false);
  HapticManager::PlayModificationHaptic();
  PlayReactAnimation();
}

void Character::HandleAllItemsValidated() { StartRoutine(AllItemsValidatedSequence()); }

engine::Routine Character::AllItemsValidatedSequence() {
  if (ModificationStatus* status = _status.get()) status->ShowPerfect(Vector3(0, 2.5f, -6.5f));
  if (CustomGameView* hud = _gameView.get()) hud->HideAccessorySelection();
  FireOnAvatarAndRig(AnimatorNames::kYes);
  FireOnHead(AnimatorNames::kHappy);
  _updating = false;
  // While the reaction plays, _waiting makes isAvailable false and refuses new drags. It is
  // cleared before HandleNextGameplay, because after the last step that call sets it again for the
  // ending, and clearing it afterwards would undo this.
  _waiting = true;
  OnAllObjectivesDone.Invoke();
  co_await engine::Seconds(1.0f);
  _waiting = false;
  HandleNextGameplay();
}

// ---------------------------------------------------------------- [reactions]

void Character::PlayReactAnimation() {
  Animator* a = startAvatarAnimator();
  if (!a) return;
  // A reaction starts only from idle or while blending into it, so quick picks do not cut each
  // other's reactions short.
  const bool idle = a->GetCurrentAnimatorStateInfo(0).IsName(AnimatorNames::kIdle) ||
                    (a->IsInTransition(0) && a->GetNextAnimatorStateInfo(0).IsName(AnimatorNames::kIdle));
  if (!idle) return;
  // The upper bound is not included, so r is 0 to 3. A repeat is drawn once more and may still
  // come back: after a 2, another 2 has a chance of 1/4 * 1/4 = 1/16.
  int r = engine::Random::Range(0, 4);
  if (r == _previousReactionIndex) r = engine::Random::Range(0, 4);  // the second draw stands
  // Avatar, rig and face get the same number so that they play matching reactions. On the avatar
  // and the rig it is set ahead of the trigger that goes with it.
  a->SetInteger(AnimatorNames::kRandom, r);
  if (Animator* rig = _clothAnimator.get()) rig->SetInteger(AnimatorNames::kRandom, r);
  FireOnAvatarAndRig(AnimatorNames::kReact);
  FireOnHead(AnimatorNames::kReact);
  if (Animator* face = headAnimator()) face->SetInteger(AnimatorNames::kRandom, r);
  _previousReactionIndex = r;
}

// An opening popup takes the outline off the garment being smoothed, and closing it puts the
// outline back. In the accessory step the outlines are only switched off; closing the popup does
// not restore them here.
void Character::HandlePopupActivity(bool appear) {
  const Gameplay* step = currentGameplay();
  if (!step) return;
  if (step->action == GameplayAction::Smooth && _actionIndex < static_cast<int>(_clothesToSmooth.size())) {
    if (CharacterClothSmooth* cloth = _clothesToSmooth[static_cast<size_t>(_actionIndex)].get())
      cloth->SetOutline(!appear);
  }
  if (appear && step->action == GameplayAction::Accessory) {
    for (const Ref<CharacterClothColor>& cloth : _clothesToColor)
      if (cloth) cloth->SetOutline(false);
  }
}

// Avatar and clothes rig are separate animators, and the clothes match the body's movement only if
// both get the same trigger.
void Character::FireOnAvatarAndRig(const char* trigger) {
  Fire(startAvatarAnimator(), trigger);
  Fire(_clothAnimator.get(), trigger);
}

void Character::FireOnHead(const char* trigger) { Fire(headAnimator(), trigger); }

void Character::SetChatVisible(bool visible) {
  if (Chat* chat = _chat.get()) chat->SetVisivility(visible);
}

void Character::SetChatMood(ChatMessage::MessageType type) {
  if (Chat* chat = _chat.get()) chat->SetMessageType(type);
}

void Character::CrossFadeAvatarAndRig(const std::string& state, float seconds) {
  if (Animator* a = startAvatarAnimator()) a->CrossFadeInFixedTime(state, seconds);
  if (Animator* rig = _clothAnimator.get()) rig->CrossFadeInFixedTime(state, seconds);
}

// ---------------------------------------------------------------- [ending]

void Character::LaunchEnding() {
  SetChatVisible(false);
  // Blocks adjust input during the delay and the end pose; HandleBackClicked clears it when the
  // player returns to the items.
  _waiting = true;
  Invoke("DoLaunchEnding", 0.5f);
}

void Character::DoLaunchEnding() {
  // With an interstitial before the win screen, the capture waits 0.1 s after it.
  CustomAds* ads = CustomAds::Instance();
  if (ads && ads->HasISBeforeWinScreen()) {
    if (CustomGameManager* game = Game()) game->PrepareEndCapture();
    Invoke("FinalLaunchEnding", 0.1f);
    return;
  }
  FinalLaunchEnding();
}

void Character::FinalLaunchEnding() {
  FireOnAvatarAndRig(AnimatorNames::kEnd);
  // The face animator would hold the shapes its reactions move at rest every frame: it lets go of
  // the face while posing, so the end face set here and the pose faces stay as written.
  if (Animator* face = headAnimator()) face->SetEnabled(false);
  // One shape goes to the full weight of 100 and the others to 0, so nothing left over from a
  // reaction mixes into the end face.
  if (SkinnedMeshRenderer* h = head())
    for (int i = 0; i < h->blendShapeCount(); ++i) h->SetBlendShapeWeight(i, i == kEndPoseHeadBlendShape ? 100.0f : 0.0f);
  _isPosing = true;
  if (CustomGameView* hud = _gameView.get()) hud->ShowEndScreenshot();
}

// ---------------------------------------------------------------- [end pose and head]

void Character::HandleEndPoseSelected(const AvatarPose& pose) {
  const int faceBlendshape = pose.faceBlendshape;
  CrossFadeAvatarAndRig(pose.name, 0.1f);
  // Running fades are stopped first; otherwise an old routine and a new one could write the same
  // shape in turn.
  StopHeadAnimations();
  SkinnedMeshRenderer* h = head();
  if (!h) return;
  // Shapes that are showing fade out from their present weight, even if an earlier fade was cut
  // off halfway. The face of the pose fades in from 0 to 100 when it is not yet visible. Shape 0
  // is left out of the fade-in, so a pose with faceBlendshape 0 brings no face of its own.
  for (int i = 0; i < h->blendShapeCount(); ++i) {
    const float weight = h->GetBlendShapeWeight(i);
    if (weight > 0)
      _headAnimations.push_back(StartRoutine(DoAnimateHead(i, weight, 0)));
    else if (i != 0 && i == faceBlendshape)
      _headAnimations.push_back(StartRoutine(DoAnimateHead(i, 0, 100)));
  }
}

void Character::StopHeadAnimations() {
  for (engine::RoutineHandle handle : _headAnimations) StopRoutine(handle);
  _headAnimations.clear();
}

// Moves one shape at a steady kHeadAnimationSpeed per second from start towards end. The first
// change is made before the first wait. The routine finishes when the weight reaches or passes
// end, or when the head is gone.
engine::Routine Character::DoAnimateHead(int index, float start, float end) {
  Ref<SkinnedMeshRenderer> headRef(head());
  const float direction = end >= start ? 1.0f : -1.0f;
  float weight = start;
  while (headRef) {
    weight += direction * kHeadAnimationSpeed * engine::Time::deltaTime();
    headRef->SetBlendShapeWeight(index, weight);
    if (direction > 0 ? weight >= end : weight <= end) co_return;
    co_await engine::NextFrame();
  }
}

void Character::SetAllHeadShapes(float weight) {
  if (SkinnedMeshRenderer* h = head())
    for (int i = 0; i < h->blendShapeCount(); ++i) h->SetBlendShapeWeight(i, weight);
}

void Character::HandleBackClicked() {
  CrossFadeAvatarAndRig(AnimatorNames::kIdle, 0.25f);
  if (CustomGameView* hud = _gameView.get()) hud->ShowItems();
  _waiting = false;
  _isPosing = false;
  // Back on the last step, so that finishing it again launches the ending once more. With 4 steps
  // the index becomes 3, and the next HandleNextGameplay takes it to 4, the count.
  _gameplayIndex = static_cast<int>(_gameplays.size()) - 1;
  SetAllHeadShapes(0);
  // Back from posing: the face animator starts over from its idle face.
  if (Animator* face = headAnimator()) face->SetEnabled(true);
  if (CustomGameView* hud = _gameView.get()) {
    hud->SetRotationUI(false);
    hud->DisplayWorldKeyword();
  }
}

// ---------------------------------------------------------------- [shortcut]

void Character::HandleCornerPress(Vector2 p, Vector2 size) {
  // Each corner spans a tenth of the width and height, with y growing upwards. On 1000 by 2000
  // pixels, left is x below 100, right x above 900, top y above 1800 and bottom y below 200. A
  // press exactly on a limit does not count.
  const bool left = p.x < 0.1f * size.x;
  const bool right = p.x > 0.9f * size.x;
  const bool top = p.y > 0.9f * size.y;
  const bool bottom = p.y < 0.1f * size.y;
  // The shortcut takes three presses in a row: top left, top right, then a bottom corner. Bottom
  // right sets the currency, and bottom left goes to the ending. A press anywhere else starts the
  // count over.
  switch (_cheatIndex) {
    case 0:
      _cheatIndex = top && left ? 1 : 0;
      return;
    case 1:
      _cheatIndex = top && right ? 2 : 0;
      return;
    default:
      _cheatIndex = 0;
      if (bottom && right) {
        if (CustomGameManager* game = Game()) game->SetCurrency(kCheatCurrency);
      } else if (bottom && left) {
        if (const Gameplay* step = currentGameplay(); step && step->action == GameplayAction::Adjust)
          for (const Ref<CharacterClothAdjust>& cloth : _clothesToAdjust)
            if (cloth) cloth->ForceEndBlend();
        LaunchEnding();
      }
      return;
  }
}

// ---------------------------------------------------------------- [body mesh]

void Character::GenerateNewBodyMesh(const MeshDataScriptable& data) {
  // Cuts the listed triangles out of a copy of the body's current mesh, so the mesh it had before
  // stays whole. A second cut works on the result of the first unless ResetBodyMesh ran in
  // between.
  SkinnedMeshRenderer* body = mainRenderer();
  if (!body || !body->sharedMesh()) return;
  engine::Mesh* copy = engine::Mesh::Instantiate(*body->sharedMesh());
  const std::vector<int> old = copy->triangles();
  std::vector<int> cut;
  cut.reserve(old.size());
  // data.triangles holds the positions in the index array where a triangle starts (0, 3, 6 and so
  // on), not triangle numbers. With indices 0 1 2 2 3 0 and an entry of 3, the second triangle
  // goes and 0 1 2 remains. An entry that is not a multiple of 3 matches nothing.
  for (size_t i = 0; i + 2 < old.size(); i += 3) {
    if (std::find(data.triangles.begin(), data.triangles.end(), static_cast<int>(i)) != data.triangles.end()) continue;
    cut.insert(cut.end(), {old[i], old[i + 1], old[i + 2]});
  }
  copy->SetTriangles(std::move(cut));
  body->SetSharedMesh(copy);
}

void Character::ResetBodyMesh() {
  if (SkinnedMeshRenderer* body = mainRenderer()) body->SetSharedMesh(_defaultBodyMesh.get());
}

// Swaps bones for those of the same object name in the map, working on a copy of the list that is
// handed back in one call. The walk stops at the first bone that is null or has no match; that one
// and those after it keep their old transform.
void Character::ReplaceBones(SkinnedMeshRenderer& mesh, const std::map<std::string, engine::Transform*>& bones) {
  std::vector<Ref<engine::Transform>> replaced = mesh.bones();
  for (Ref<engine::Transform>& bone : replaced) {
    if (!bone) break;
    auto it = bones.find(bone->gameObject()->name());
    if (it == bones.end()) break;
    bone.Reset(it->second);
  }
  mesh.SetBones(std::move(replaced));
}

// ---------------------------------------------------------------- derived values

bool Character::isAvailable() const { return !_waiting && _gameplayIndex < static_cast<int>(_gameplays.size()); }

// The index is clamped, so before the first step (-1) this gives the first step and after the last
// step the last one. Null means an empty list only, so the result cannot tell whether the level is
// running.
const Gameplay* Character::currentGameplay() const {
  if (_gameplays.empty()) return nullptr;
  const int last = static_cast<int>(_gameplays.size()) - 1;
  return &_gameplays[static_cast<size_t>(std::clamp(_gameplayIndex, 0, last))];
}

CharacterAvatar* Character::avatar() const { return _avatar.get(); }

SkinnedMeshRenderer* Character::mainRenderer() const { return _avatar ? _avatar->body() : nullptr; }

SkinnedMeshRenderer* Character::head() const { return _avatar ? _avatar->head() : nullptr; }

// The face animator sits on the head object itself, apart from the body's, and can be switched off
// without stopping the body.
Animator* Character::headAnimator() const {
  SkinnedMeshRenderer* h = head();
  return h ? h->GetComponent<Animator>() : nullptr;
}

// Found on first use, inactive objects included, and kept until HandleAvatarSelectionDone clears
// it. Code that swaps the avatar must end with that call, or triggers could still go to the former
// model.
engine::Animator* Character::startAvatarAnimator() {
  if (!_avatarAnimator && _avatar) _avatarAnimator = _avatar->gameObject()->GetComponentInChildren<Animator>(true);
  return _avatarAnimator.get();
}

// The name comes from the clothes rig object. The static empty string gives the returned reference
// something lasting to point to when there is no rig.
const std::string& Character::ldName() const {
  static const std::string kNone;
  return _clothAnimator ? _clothAnimator->gameObject()->name() : kNone;
}
