/*
 * Plays the pinning animation and keeps placed pins attached to a garment while it deforms. While
 * the component is enabled, three class-wide notifications drive it: a start or an update parks
 * the hidden left hand at the spot, and a completion launches a coroutine that flies both hands
 * in, holds, drops a pin and sends them away. The handle _pinning ties these together: a new start
 * or completion stops the previous run through it, and the coroutine empties it on finishing.
 * Separately, each frame turns the visible hands with the camera and moves the visible pins to
 * their vertices.
 */
#include "game/gameplay/PlayerHands.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"

using engine::Vector3;

Needle::Needle(engine::GameObject* p_needle, engine::SkinnedMeshRenderer* p_cloth, int p_verticeIndex)
    : needle(p_needle), cloth(p_cloth), verticeIndex(p_verticeIndex) {}

ATELIER_REFLECT(PlayerHands) {
  b.Field("_leftHand", &PlayerHands::_leftHand)
      .Field("_rightHand", &PlayerHands::_rightHand)
      .Field("_needlePrefab", &PlayerHands::_needlePrefab)
      .Field("_needleReleaseEmitter", &PlayerHands::_needleReleaseEmitter);
}

namespace {

// Where the hands rest once they have left (local to the hands' parent).
constexpr Vector3 kLeftRestPosition{-0.25f, -0.1f, -15.0f};
constexpr Vector3 kRightRestPosition{0.25f, -0.1f, -15.0f};

// Accepts a missing hand, so callers need no check. A move left running would keep writing the
// position and fight the next placement.
void StopTweens(engine::GameObject* hand) {
  if (hand) engine::Tween::Kill(hand->transform());
}

}  // namespace

PlayerHands::PlayerHands() = default;
PlayerHands::~PlayerHands() = default;

void PlayerHands::OnEnable() {
  using Objective = CharacterClothAdjustObjective;
  // Each handler is registered under this as its key; OnDisable passes the same key to Remove.
  Objective::OnAnyObjectiveStarted.Add(this, [this](Vector3 p) { HandleObjectiveStarted(p); });
  Objective::OnAnyObjectiveUpdated.Add(this, [this](Vector3 p) { HandleObjectiveUpdated(p); });
  Objective::OnAnyObjectiveDone.Add(this, [this](engine::SkinnedMeshRenderer* renderer, int vertex, bool putNeedle) {
    HandleObjectiveDone(renderer, vertex, putNeedle);
  });
  _subscribed = true;
}

void PlayerHands::OnDisable() {
  // Makes a disable without a matching enable, or a repeated one, do nothing.
  if (!_subscribed) return;
  _subscribed = false;
  CharacterClothAdjustObjective::OnAnyObjectiveStarted.Remove(this);
  CharacterClothAdjustObjective::OnAnyObjectiveUpdated.Remove(this);
  CharacterClothAdjustObjective::OnAnyObjectiveDone.Remove(this);
}

// ---------------------------------------------------------------- every frame

void PlayerHands::Update() {
  FaceCamera(_leftHand.get());
  FaceCamera(_rightHand.get());
  PlaceNeedles();
}

void PlayerHands::FaceCamera(engine::GameObject* hand) const {
  if (!hand || !hand->activeSelf()) return;
  // Copies the camera's forward direction instead of aiming at its position, so both hands share
  // one orientation wherever they are on screen.
  if (engine::Camera* main = engine::Camera::main())
    hand->transform()->SetRotation(engine::Quaternion::LookRotation(main->transform()->forward()));
}

bool PlayerHands::DeformedVertex(const engine::SkinnedMeshRenderer& cloth, int vertexIndex, Vector3* world) {
  Vector3 local;
  // On failure *world is left untouched; PinningSequence relies on this to keep its last known
  // spot.
  if (!cloth.GetDeformedVertex(vertexIndex, &local)) return false;
  *world = cloth.transform()->TransformPoint(local);
  return true;
}

void PlayerHands::PlaceNeedles() {
  // Hidden pins stay put.
  for (const Needle& pin : _needles) {
    engine::GameObject* needle = pin.needle.get();
    engine::SkinnedMeshRenderer* cloth = pin.cloth.get();
    // An entry whose pin or garment is gone is skipped, not erased.
    if (!needle || !cloth || !needle->activeSelf()) continue;
    Vector3 p;
    if (DeformedVertex(*cloth, pin.verticeIndex, &p)) needle->transform()->SetPosition(p);
  }
}

// ---------------------------------------------------------------- objective notifications

void PlayerHands::HandleObjectiveStarted(Vector3 position) { PlaceLeftHand(position); }

void PlayerHands::HandleObjectiveUpdated(Vector3 position) { UpdateLeftHand(position); }

void PlayerHands::HandleObjectiveDone(engine::SkinnedMeshRenderer* renderer, int vertexIndex, bool putNeedle) {
  PlaceRightHand(renderer, vertexIndex, putNeedle);
}

void PlayerHands::PlaceLeftHand(Vector3 position) {
  // Only the pinning is cancelled: the clearing of the previous garment's pins goes on.
  StopPinning();
  if (engine::GameObject* left = _leftHand.get()) {
    left->SetActive(false);
    left->transform()->SetPosition(position);
  }
}

void PlayerHands::UpdateLeftHand(Vector3 position) {
  if (engine::GameObject* left = _leftHand.get()) {
    // A leaving move still in progress would otherwise overwrite the position set below.
    StopTweens(left);
    left->SetActive(false);
    left->transform()->SetPosition(position);
  }
}

void PlayerHands::PlaceRightHand(engine::SkinnedMeshRenderer* renderer, int vertexIndex, bool putNeedle) {
  StopPinning();
  // The garment travels as a Ref because the coroutine looks it up again after its waits.
  _pinning = StartRoutine(PinningSequence(engine::Ref<engine::SkinnedMeshRenderer>(renderer), vertexIndex, putNeedle));
}

void PlayerHands::StopPinning() {
  if (_pinning) StopRoutine(_pinning);
  // pinning() reads this handle, so it must be emptied along with the stop.
  _pinning = {};
}

engine::Routine PlayerHands::PinningSequence(engine::Ref<engine::SkinnedMeshRenderer> renderer, int vertexIndex,
                                             bool putNeedle) {
  engine::GameObject* left = _leftHand.get();
  engine::GameObject* right = _rightHand.get();
  Vector3 p;
  // Without a pin to place, the hands only leave; they are hidden after the same delay as in the
  // full sequence.
  if (!putNeedle || !renderer) {
    RemoveHands();
    co_await engine::Seconds(kLeaveDuration);
    HideHands();
    _pinning = {};
    co_return;
  }
  // p carries the spot through the whole sequence: flight target, followed position, then pin
  // position. If the vertex can't be read, the garment's own origin stands in.
  if (!DeformedVertex(*renderer, vertexIndex, &p)) p = renderer->transform()->position();

  if (left) {
    StopTweens(left);
    engine::Camera* main = engine::Camera::main();
    // The left hand starts one unit below the camera, or one unit below the target when there is
    // no main camera.
    Vector3 from = (main ? main->transform()->position() : p) - Vector3::up();
    left->transform()->SetPosition(from);
    left->SetActive(true);
    engine::Tween::Move(left->transform(), p, kFlyInDuration).SetEase(engine::Ease::OutSine);
  }
  if (right) {
    StopTweens(right);
    right->transform()->SetPosition(p + Vector3::right() * kRightHandOffset);
    right->SetActive(true);
    engine::Tween::Move(right->transform(), p, kFlyInDuration);
  }
  co_await engine::Seconds(kFlyInDuration);
  co_await engine::EndOfFrame();

  // Hold the spot while the garment settles.
  for (float t = 0.0f; t < 1.0f;) {
    // t is the elapsed share of kHoldFollowDuration: frames of 0.02 s add 0.2 each, giving about
    // five passes, while a frame of 0.1 s or more ends the loop after one.
    t += engine::Time::deltaTime() / kHoldFollowDuration;
    // Fetched anew on each pass, since the garment may disappear between frames; p then keeps its
    // last value and the hands stay there.
    if (engine::SkinnedMeshRenderer* cloth = renderer.get()) DeformedVertex(*cloth, vertexIndex, &p);
    if (left) left->transform()->SetPosition(p);
    if (right) right->transform()->SetPosition(p);
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(kHoldDuration);

  if (engine::GameObject* prefab = _needlePrefab.get()) {
    // The pin takes the right hand's current rotation, which FaceCamera has aligned with the
    // camera.
    engine::Quaternion rotation = right ? right->transform()->rotation() : engine::Quaternion::identity();
    if (engine::GameObject* pin = engine::Instantiate(prefab, p, rotation))
      _needles.emplace_back(pin, renderer.get(), vertexIndex);
  }
  // The wait matches the length of the leaving moves, so the hands are hidden only once they have
  // had time to reach their rest spots.
  RemoveHands();
  co_await engine::Seconds(kLeaveDuration);
  HideHands();
  _pinning = {};
}

// ---------------------------------------------------------------- hands and pins

void PlayerHands::RemoveHands() {
  engine::GameObject* left = _leftHand.get();
  engine::GameObject* right = _rightHand.get();
  // Old moves are killed before the new ones are created; the other way round, the kill would take
  // the leaving moves too.
  StopTweens(left);
  StopTweens(right);
  if (left) engine::Tween::LocalMove(left->transform(), kLeftRestPosition, kLeaveDuration);
  if (right) engine::Tween::LocalMove(right->transform(), kRightRestPosition, kLeaveDuration);
}

void PlayerHands::HideHands() {
  if (engine::GameObject* left = _leftHand.get()) left->SetActive(false);
  if (engine::GameObject* right = _rightHand.get()) right->SetActive(false);
}

void PlayerHands::ClearNeedles() { StartRoutine(DoClearNeedles()); }

engine::Routine PlayerHands::DoClearNeedles() {
  co_await engine::Seconds(kClearNeedlesDelay);
  // The list can grow while this coroutine is suspended. Indexing and rereading the size stay
  // valid if the vector reallocates, and pins added meanwhile are hidden as well.
  for (size_t i = 0; i < _needles.size(); ++i) {
    if (engine::GameObject* needle = _needles[i].needle.get()) needle->SetActive(false);
    co_await engine::NextFrame();
  }
}

Vector3 PlayerHands::leftHandPosition() const {
  engine::GameObject* left = _leftHand.get();
  // World position; a missing hand yields the zero vector.
  return left ? left->transform()->position() : Vector3::zero();
}
