// Sections: [helpers] [state] [frame] [menu] [steps] [adjust] [resize] [smooth] [ending]
#include "game/bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/painting/PaintableTexture.h"  // before the counter: completes its texture handle
#include "engine/platform/painting/PaintChannelCounter.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/bot/BotFinger.h"
#include "game/bot/FingerPath.h"
#include "game/bot/StuckWatch.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GameState.h"
#include "game/state/GlobalStateManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/ModificationStatus.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "game/gameplay/cloth/CharacterClothResize.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

// ---------------------------------------------------------------- [helpers]

namespace {

constexpr const char* kPlayLabel = "TAP TO PLAY";
constexpr double kRunLimitSeconds = 900.0;   // game time; a run never goes on past this
constexpr double kTapRetrySeconds = 2.0;     // the menu did not react: tap again
constexpr int kTapFrames = 3;                // frames the finger rests on a tap
constexpr int kStillFrames = 8;              // the camera has stopped moving
constexpr double kSettleTimeout = 3.0;       // a camera that never stops (noise) still lets the bot play
constexpr float kDragSeconds = 0.5f;
constexpr int kMaxCorrections = 30;          // frames of fine-tuning on the target before letting go
constexpr double kResultSeconds = 1.0;       // how long a release may take to show its rating
constexpr int kMaxAttempts = 5;              // drags or holds per objective before giving up
constexpr int kMaxSmoothPasses = 6;
constexpr float kSmoothPassSeconds = 2.5f;
constexpr float kSmoothMinSpeed = 0.3f;      // world units per second of the iron
constexpr float kFingerMargin = 0.12f;       // share of the screen kept free at the edges while ironing
// The garment's own deceleration: the first 0.15 of finger travel moves the anchor a third as far.
constexpr float kDecelerationDistance = CharacterClothAdjustObjective::kControlDecelerationMaxDistance;
constexpr float kDeceleration = CharacterClothAdjustObjective::kControlDeceleration;

const char* ActionName(GameplayAction action) {
  switch (action) {
    case GameplayAction::Adjust: return "Adjust";
    case GameplayAction::Resize: return "Resize";
    case GameplayAction::Smooth: return "Smooth";
    case GameplayAction::Cut: return "Cut";
    case GameplayAction::Empty: return "Empty";
    case GameplayAction::Accessory: return "Accessory";
  }
  return "?";
}

double Now() { return engine::Engine::Current().time().time; }
float FrameTime() { return engine::Engine::Current().time().deltaTime; }
Vector2 ScreenSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}
Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// The cloth components of one kind under the character, in the order the character runs them.
template <class T>
T* ClothAt(Character* character, int index) {
  if (!character || index < 0) return nullptr;
  std::vector<T*> all = character->gameObject()->GetComponentsInChildren<T>(true);
  return index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
}

// Where the ring of an objective is drawn.
Vector3 RingPosition(const CharacterClothAdjustObjective& objective) {
  if (engine::SpriteRenderer* ring = objective.anchor()) return ring->transform()->position();
  return objective.AnchorPositionFor(objective.currentBlend());
}

// The world box of the crumpled overlay as it is deformed now (a small box at the marker without one).
engine::Bounds OverlayBox(const CharacterClothSmooth& cloth) {
  engine::Bounds box(cloth.point(), Vector3(0.2f, 0.2f, 0.0f));
  engine::SkinnedMeshRenderer* overlay = cloth._renderer.get();
  if (!overlay) return box;
  // The mesh as drawn (baked again only when the overlay changed).
  const engine::Mesh* drawn = overlay->GetDrawMesh();
  if (!drawn || drawn->vertices().empty()) return overlay->bounds();
  const engine::Matrix4x4 toWorld = overlay->localToWorldMatrix();
  bool first = true;
  for (Vector3 v : drawn->vertices()) {
    const Vector3 w = toWorld.MultiplyPoint3x4(v);
    if (first) box = engine::Bounds(w, Vector3());
    else box.Encapsulate(w);
    first = false;
  }
  return box;
}

bool OnScreen(Vector3 screen) {
  const Vector2 size = ScreenSize();
  return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f && screen.x <= size.x && screen.y <= size.y;
}

}  // namespace

// ---------------------------------------------------------------- [state]

struct AutoplayBot::State {
  enum class Phase { WaitLevel, Menu, WaitInput, Step, Finished };
  // What the finger is doing within a step.
  enum class Act { Settle, Press, Drag, Correct, Hold, Iron, Regrip, Result };

  explicit State(Options o) : options(std::move(o)), watch(options.stuckSeconds) {}

  Options options;
  AutoplayReport report;
  StuckWatch watch;
  BotFinger finger;
  Phase phase = Phase::WaitLevel;
  Act act = Act::Settle;
  bool finished = false;  // Finish ran
  bool reportFailed = false;
  bool reachedEnd = false;
  int levelsSeen = 0;
  size_t printedSteps = 0;

  Ref<Character> character;
  Ref<Player> player;

  // Menu
  double lastTap = -1e9;
  bool playButtonSeen = false;

  // Settling: the camera stands still.
  Ref<engine::Camera> stillCamera;
  Vector3 lastCameraPosition;
  engine::Quaternion lastCameraRotation;
  int stillFrames = 0;
  double settleSince = 0;

  // The step being played.
  int stepIndex = -1;
  GameplayAction stepAction = GameplayAction::Adjust;
  int clothIndex = -1;
  double actSince = 0;
  int actFrames = 0;

  // Adjust
  Ref<CharacterClothAdjustObjective> objective;
  int objectiveIndex = -1;
  std::map<const void*, int> attempts;  // per objective or garment
  engine::Subscription wrongSubscription;
  Ref<CharacterClothAdjust> subscribedCloth;
  bool wrongSeen = false;
  int wrongScore = 0;
  Vector3 dragStartRing;
  int corrections = 0;

  // Resize
  float resizeFill = 0;     // the fill that makes it perfect
  float releasedFill = 0;

  // Smooth
  int smoothPass = 0;
  std::vector<Vector2> ironPath;  // world x, y
  float ironDistance = 0;
  float ironSpeed = 0;
  int crumplesLeft = -1;  // the overlay's counter: ironing that takes crumples away is progress

  void Tick();
  std::uint64_t ProgressMark() const;
  // Where the bot is and what it waits for, for the stuck reason.
  std::string Describe() const;
  void Stop(const std::string& reason);
  void Reach();
  void Finish();

  bool Ready() const;
  bool Settled();
  void BeginSettle();
  void Menu();
  void BeginStep();
  void PlayStep();
  void EndStep();
  void PrintPendingSteps();
  void AddRating(const std::string& rating);
  std::string StatusText() const;

  void Adjust();
  void StartDrag(CharacterClothAdjustObjective& target);
  void PlanDrag();
  void Correct();
  void AdjustResult();

  void Resize();
  void Smooth();
  void PlanIronPass(CharacterClothSmooth& cloth);
  void Iron(CharacterClothSmooth& cloth);
};

// ---------------------------------------------------------------- [frame]

void AutoplayBot::State::Tick() {
  if (finished || reachedEnd || !report.stuck.empty()) return;
  const double now = Now();
  if (!character) character = engine::FindObjectOfType<Character>();
  if (!player) player = engine::FindObjectOfType<Player>();

  watch.Observe(ProgressMark(), now);
  if (watch.stuck(now)) {
    Stop("no progress for " + std::to_string(static_cast<int>(watch.limit())) + " s " + Describe());
    return;
  }
  if (now > kRunLimitSeconds) {
    Stop("the run took longer than " + std::to_string(static_cast<int>(kRunLimitSeconds)) + " s");
    return;
  }

  switch (phase) {
    case Phase::WaitLevel: {
      GameManager* game = GameManager::Instance();
      GlobalStateManager* states = GlobalStateManager::Instance();
      if (!game || !game->IsLevelSetup || !states) break;
      if (levelsSeen == 0) {
        report.level = game->CurrentLevel();
        if (engine::Scene* scene = engine::Engine::Current().activeScene()) report.scene = scene->name();
      }
      ++levelsSeen;
      phase = states->CurrentGameState == GlobalStateManager::GameState::GAME ? Phase::WaitInput : Phase::Menu;
      break;
    }
    case Phase::Menu: Menu(); break;
    case Phase::WaitInput:
      if (Ready()) BeginStep();
      break;
    case Phase::Step: PlayStep(); break;
    case Phase::Finished: break;
  }
  finger.Tick();
}

std::uint64_t AutoplayBot::State::ProgressMark() const {
  std::uint64_t mark = 0;
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(phase));
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(act));
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(levelsSeen));
  if (GlobalStateManager* states = GlobalStateManager::Instance())
    mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(states->CurrentGameState));
  if (Character* c = character.get()) {
    mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(c->gameplayIndex() + 1));
    mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(c->actionIndex()));
  }
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(objectiveIndex + 1));
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(smoothPass));
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(crumplesLeft + 1));
  std::uint64_t tries = 0;
  for (const auto& [key, n] : attempts) tries += static_cast<std::uint64_t>(n);
  mark = StuckWatch::Mix(mark, tries);
  std::uint64_t ratings = 0;
  for (const AutoplayStep& s : report.steps) ratings += s.ratings.size() + 1;
  return StuckWatch::Mix(mark, ratings);
}

std::string AutoplayBot::State::Describe() const {
  switch (phase) {
    case Phase::WaitLevel: return "waiting for the level scene to be set up";
    case Phase::Menu:
      return playButtonSeen ? "on the main menu (tapping the play button did not start the level)"
                            : std::string("on the main menu (no shown button holds \"") + kPlayLabel + "\")";
    case Phase::WaitInput:
    case Phase::Step: {
      std::string where = phase == Phase::Step ? std::string("in step ") + std::to_string(stepIndex + 1) + " (" +
                                                     ActionName(stepAction) + ")"
                                               : std::string("waiting for the game to take input");
      std::vector<std::string> missing;
      const Character* c = character.get();
      const Player* p = player.get();
      if (!CustomGameManager::isGameOn) missing.push_back("the game is not on");
      if (!c) missing.push_back("no Character");
      if (!p) missing.push_back("no Player");
      if (p && p->moving()) missing.push_back("the camera is moving");
      if (c && c->isWaiting()) missing.push_back("the character is showing a result");
      if (c && !c->currentGameplay()) missing.push_back("the level has no steps");
      if (phase == Phase::Step && clothIndex >= 0) where += ", garment " + std::to_string(clothIndex + 1);
      if (phase == Phase::Step && stepAction == GameplayAction::Adjust && objectiveIndex >= 0)
        where += ", objective " + std::to_string(objectiveIndex + 1);
      for (size_t i = 0; i < missing.size(); ++i) where += (i ? ", " : ": ") + missing[i];
      return where;
    }
    case Phase::Finished: return "after the end";
  }
  return "";
}

// The game takes gameplay input: it is on, no camera move runs and the character is free.
bool AutoplayBot::State::Ready() const {
  const Character* c = character.get();
  const Player* p = player.get();
  return CustomGameManager::isGameOn && c && p && !p->moving() && c->isAvailable() && c->currentGameplay() &&
         c->gameplayIndex() >= 0;
}

void AutoplayBot::State::BeginSettle() {
  act = Act::Settle;
  stillFrames = 0;
  stillCamera = nullptr;
  settleSince = Now();
}

// Ready, and the camera has stood still for a few frames (framing tweens are over), or has kept
// moving for so long that waiting longer would not help.
bool AutoplayBot::State::Settled() {
  if (!Ready()) {
    stillFrames = 0;
    settleSince = Now();
    return false;
  }
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const Vector3 position = camera->transform()->position();
  const engine::Quaternion rotation = camera->transform()->rotation();
  if (stillCamera.get() == camera && position == lastCameraPosition && rotation == lastCameraRotation) ++stillFrames;
  else stillFrames = 0;
  stillCamera = camera;
  lastCameraPosition = position;
  lastCameraRotation = rotation;
  return stillFrames >= kStillFrames || Now() - settleSince >= kSettleTimeout;
}

// ---------------------------------------------------------------- [menu]

// Taps the menu's play button once the menu has faded in; again if the game did not start.
void AutoplayBot::State::Menu() {
  GlobalStateManager* states = GlobalStateManager::Instance();
  if (!states) return;
  if (states->CurrentGameState == GlobalStateManager::GameState::GAME) {
    finger.Up();
    phase = Phase::WaitInput;
    return;
  }
  if (finger.down()) {
    if (finger.framesDown() >= kTapFrames) finger.Up();
    return;
  }
  if (Now() - lastTap < kTapRetrySeconds) return;
  for (engine::TextLabel* label : engine::FindObjectsOfType<engine::TextLabel>()) {
    if (label->text() != kPlayLabel) continue;
    engine::Button* button = label->GetComponentInParent<engine::Button>();
    if (!button || !button->isActiveAndEnabled()) continue;
    const engine::CanvasGroup::State group = engine::CanvasGroup::Evaluate(button->gameObject());
    if (!group.interactable || !group.blocksRaycasts || group.alpha < 0.99f) continue;
    auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
    if (!rect) continue;
    finger.Down(rect->screenRect().center());
    lastTap = Now();
    playButtonSeen = true;
    return;
  }
}

// ---------------------------------------------------------------- [steps]

void AutoplayBot::State::BeginStep() {
  Character& c = *character;
  stepIndex = c.gameplayIndex();
  stepAction = c.currentGameplay()->action;
  report.steps.push_back({ActionName(stepAction), {}});
  phase = Phase::Step;
  clothIndex = -1;
  objective = nullptr;
  objectiveIndex = -1;
  attempts.clear();
  smoothPass = 0;
  crumplesLeft = -1;
  BeginSettle();
  switch (stepAction) {
    case GameplayAction::Adjust:
    case GameplayAction::Resize:
    case GameplayAction::Smooth: break;
    case GameplayAction::Accessory:
      // The item selection follows here once it exists; the bot stops at its door.
      Reach();
      break;
    case GameplayAction::Cut:
    case GameplayAction::Empty:
      Stop(std::string("step ") + std::to_string(stepIndex + 1) + " is " + ActionName(stepAction) +
           ", which gives the finger nothing to do");
      break;
  }
}

void AutoplayBot::State::PlayStep() {
  Character* c = character.get();
  if (!c) {
    finger.Up();
    return;
  }
  // The game went on to its next step: this one is over.
  if (c->gameplayIndex() != stepIndex && !finger.down()) {
    EndStep();
    return;
  }
  switch (stepAction) {
    case GameplayAction::Adjust: Adjust(); break;
    case GameplayAction::Resize: Resize(); break;
    case GameplayAction::Smooth: Smooth(); break;
    default: break;
  }
}

void AutoplayBot::State::EndStep() {
  PrintPendingSteps();
  wrongSubscription.Reset();
  subscribedCloth = nullptr;
  phase = Phase::WaitInput;
}

void AutoplayBot::State::PrintPendingSteps() {
  for (; printedSteps < report.steps.size(); ++printedSteps)
    if (options.print) std::printf("%s\n", report.StepLine(printedSteps).c_str());
  if (options.print) std::fflush(stdout);
}

void AutoplayBot::State::AddRating(const std::string& rating) {
  if (!report.steps.empty()) report.steps.back().ratings.push_back(rating);
}

std::string AutoplayBot::State::StatusText() const {
  const Character* c = character.get();
  const ModificationStatus* status = c ? c->_status.get() : nullptr;
  if (!status) status = engine::FindObjectOfType<ModificationStatus>(true);
  return status ? status->text() : std::string();
}

// ---------------------------------------------------------------- [adjust]

// Each objective of the current garment in order: grab the ring, drag it onto its target, let go.
void AutoplayBot::State::Adjust() {
  Character& c = *character;
  switch (act) {
    case Act::Settle: {
      if (!Settled()) return;
      CharacterClothAdjust* cloth = ClothAt<CharacterClothAdjust>(&c, c.actionIndex());
      if (!cloth) return;
      if (subscribedCloth.get() != cloth) {
        subscribedCloth = cloth;
        wrongSubscription = cloth->OnObjectiveWrong.Subscribe([this](int score, Vector3) {
          wrongSeen = true;
          wrongScore = score;
        });
      }
      const auto& objectives = cloth->objectives();
      for (size_t i = 0; i < objectives.size(); ++i) {
        CharacterClothAdjustObjective* o = objectives[i].get();
        if (!o || !o->active()) continue;
        if (attempts[o] >= kMaxAttempts) {
          Stop("Adjust: objective " + std::to_string(i + 1) + " of garment " + std::to_string(c.actionIndex() + 1) +
               " not placed after " + std::to_string(kMaxAttempts) + " tries");
          return;
        }
        clothIndex = c.actionIndex();
        objectiveIndex = static_cast<int>(i);
        StartDrag(*o);
        return;
      }
      // Every objective is done: the garment reports it in a moment.
      return;
    }
    case Act::Press: PlanDrag(); return;
    case Act::Drag:
      if (!finger.following()) {
        act = Act::Correct;
        corrections = 0;
      }
      return;
    case Act::Correct: Correct(); return;
    case Act::Result: AdjustResult(); return;
    default: return;
  }
}

void AutoplayBot::State::StartDrag(CharacterClothAdjustObjective& target) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const Vector3 ring = RingPosition(target);
  const Vector3 screen = camera->WorldToScreenPoint(ring);
  ++attempts[&target];
  if (!OnScreen(screen)) {
    BeginSettle();  // counted: an anchor that stays off screen ends in "not placed"
    return;
  }
  objective = &target;
  dragStartRing = ring;
  wrongSeen = false;
  finger.Down(XY(screen));
  act = Act::Press;
  actFrames = 0;
}

// The press has reached the game: plan the pull. The finger has to travel further than the ring
// (the garment's deceleration over the first stretch), so it aims past the target by that much.
void AutoplayBot::State::PlanDrag() {
  CharacterClothAdjustObjective* o = objective.get();
  engine::Camera* camera = engine::Camera::main();
  if (!o || !camera) {
    finger.Up();
    BeginSettle();
    return;
  }
  if (!o->modificationActive()) {
    // The grab was refused (nothing under the finger, or not this objective's turn).
    if (++actFrames >= 2) {
      finger.Up();
      BeginSettle();
    }
    return;
  }
  const Vector3 s = o->startPoint();
  const Vector3 e = o->endPoint();
  const Vector2 line = XY(e - s);
  const float length = line.magnitude();
  if (length <= 1e-5f) {
    finger.Up();
    Stop("Adjust: objective " + std::to_string(objectiveIndex + 1) + " has a line of zero length");
    return;
  }
  const Vector2 dir = line / length;
  const float needed = length * (100.0f - o->currentBlend()) / 100.0f;  // signed ring travel
  const float ringTravel = std::fabs(needed);
  const float fingerTravel = ringTravel * kDeceleration <= kDecelerationDistance
                                 ? ringTravel * kDeceleration
                                 : ringTravel + kDecelerationDistance - kDecelerationDistance / kDeceleration;
  const Vector2 aim = XY(dragStartRing) + dir * (needed < 0 ? -fingerTravel : fingerTravel);
  const Vector3 to = camera->WorldToScreenPoint(Vector3(aim.x, aim.y, dragStartRing.z));
  finger.Follow(FingerPath::Drag(finger.position(), XY(to), FingerPath::DragMoves(kDragSeconds, FrameTime())));
  act = Act::Drag;
}

// On the target the ring snaps; short of it, nudge the finger by what is left, watching the ring.
void AutoplayBot::State::Correct() {
  CharacterClothAdjustObjective* o = objective.get();
  engine::Camera* camera = engine::Camera::main();
  if (!o || !camera || o->isPerfect() || corrections >= kMaxCorrections) {
    finger.Up();
    act = Act::Result;
    actSince = Now();
    return;
  }
  ++corrections;
  const Vector3 ring = RingPosition(*o);
  const Vector3 left = Vector3(o->endPoint().x - ring.x, o->endPoint().y - ring.y, 0.0f);
  // Within the slow first stretch the ring moves a third of the finger's way.
  const float gain = Vector2::Distance(XY(ring), XY(dragStartRing)) < kDecelerationDistance / kDeceleration
                         ? kDeceleration
                         : 1.0f;
  const Vector3 from = camera->WorldToScreenPoint(ring);
  const Vector3 to = camera->WorldToScreenPoint(ring + left * gain);
  finger.MoveTo(finger.position() + (XY(to) - XY(from)));
}

// After the release: done (perfect), a rating for a near miss or an overshoot, or nothing at all
// (let go short of the target before ever reaching it); then the next try or objective.
void AutoplayBot::State::AdjustResult() {
  CharacterClothAdjustObjective* o = objective.get();
  if (!o || !o->active()) {
    AddRating("Perfect");
    BeginSettle();
    return;
  }
  if (wrongSeen) {
    const std::string shown = StatusText();
    const bool near = wrongScore == 1;
    const bool matches = near ? (shown == "Almost" || shown == "Good") : shown == "Too Far";
    AddRating(matches ? shown : (near ? "Almost" : "Too Far"));
    wrongSeen = false;
    BeginSettle();
    return;
  }
  if (Now() - actSince >= kResultSeconds) BeginSettle();
}

// ---------------------------------------------------------------- [resize]

// Press and hold while the gauge fills; let go on the frame nearest to the target fill.
void AutoplayBot::State::Resize() {
  Character& c = *character;
  const Player* p = player.get();
  if (!p) return;
  switch (act) {
    case Act::Settle: {
      if (!Settled()) return;
      CharacterClothResize* cloth = ClothAt<CharacterClothResize>(&c, c.actionIndex());
      if (!cloth) return;
      if (++attempts[cloth] > kMaxAttempts) {
        Stop("Resize: garment " + std::to_string(c.actionIndex() + 1) + " not sized after " +
             std::to_string(kMaxAttempts) + " holds");
        return;
      }
      clothIndex = c.actionIndex();
      resizeFill = std::clamp(cloth->target() / 200.0f, 0.0f, 1.0f);
      const Vector2 size = ScreenSize();
      finger.Down(Vector2(size.x * 0.5f, size.y * 0.45f));
      act = Act::Hold;
      actFrames = 0;
      return;
    }
    case Act::Hold: {
      ++actFrames;
      if (!p->resizing()) {
        // Full gauge validates by itself; a press the game did not take gets another try.
        if (c.isWaiting() || actFrames >= 3) {
          releasedFill = p->resizePercent();
          finger.Up();
          act = Act::Result;
          actSince = Now();
        }
        return;
      }
      const float fill = p->resizePercent();
      const float step = p->modificationSpeed() * FrameTime();
      if (fill + step * 0.5f >= resizeFill) {
        releasedFill = fill;
        finger.Up();
        act = Act::Result;
        actSince = Now();
      }
      return;
    }
    case Act::Result:
      if (c.isWaiting()) {
        const std::string shown = StatusText();
        const bool perfect = std::fabs(releasedFill - resizeFill) <= 0.1f;
        const bool matches = perfect ? shown == "Perfect" : shown == "Too Far";
        AddRating(matches ? shown : (perfect ? "Perfect" : "Too Far"));
        BeginSettle();
      } else if (Now() - actSince >= kResultSeconds) {
        BeginSettle();
      }
      return;
    default: return;
  }
}

// ---------------------------------------------------------------- [smooth]

// The iron follows the finger's movement (not its position), so the finger steers it: each frame it
// moves by what takes the iron to the next point of a zigzag over the crumpled overlay.
void AutoplayBot::State::Smooth() {
  Character& c = *character;
  CharacterClothSmooth* cloth = ClothAt<CharacterClothSmooth>(&c, c.actionIndex());
  switch (act) {
    case Act::Settle: {
      if (!Settled() || !cloth || !cloth->active() || !c.toolActive()) return;
      clothIndex = c.actionIndex();
      smoothPass = 0;
      const Vector2 size = ScreenSize();
      finger.Down(size * 0.5f);
      ironPath.clear();  // planned once the press has reached the game and the iron has its target
      act = Act::Iron;
      return;
    }
    case Act::Regrip: {
      const Vector2 size = ScreenSize();
      finger.Down(size * 0.5f);
      act = Act::Iron;
      return;
    }
    case Act::Iron:
      if (!cloth || !cloth->active()) {
        finger.Up();
        act = Act::Result;
        actSince = Now();
        return;
      }
      if (finger.framesDown() < 1) return;
      if (ironPath.empty()) PlanIronPass(*cloth);
      Iron(*cloth);
      return;
    case Act::Result:
      if (c.isWaiting()) {
        const std::string shown = StatusText();
        AddRating(shown == "Perfect" ? shown : "Perfect");
        BeginSettle();
      } else if (Now() - actSince >= kResultSeconds) {
        BeginSettle();
      }
      return;
    default: return;
  }
}

// One pass: from where the iron is, a zigzag over the overlay's box (within the iron's reach),
// denser and shifted on every later pass.
void AutoplayBot::State::PlanIronPass(CharacterClothSmooth& cloth) {
  const Character& c = *character;
  const engine::Bounds box = OverlayBox(cloth);
  const Vector3 lo = Character::HandleToolLimits(box.min());
  const Vector3 hi = Character::HandleToolLimits(box.max());
  const engine::Rect area = engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
  std::vector<Vector2> path = {XY(c.ironTarget())};
  for (Vector2 p : FingerPath::Zigzag(area, 6 + 2 * smoothPass, smoothPass % 2 == 1 ? 0.5f : 0.0f)) path.push_back(p);
  ironPath = std::move(path);
  ironDistance = 0;
  ironSpeed = std::max(FingerPath::Length(ironPath) / kSmoothPassSeconds, kSmoothMinSpeed);
}

void AutoplayBot::State::Iron(CharacterClothSmooth& cloth) {
  const Character& c = *character;
  const Player* p = player.get();
  engine::Camera* camera = engine::Camera::main();
  if (!p || !camera) return;
  engine::PaintChannelCounter* counter = cloth._counter.get();
  if (!counter && cloth._renderer) counter = cloth._renderer->gameObject()->GetComponent<engine::PaintChannelCounter>();
  if (counter) crumplesLeft = counter->remainingPercent();
  ironDistance += ironSpeed * FrameTime();
  if (ironDistance > FingerPath::Length(ironPath)) {
    if (++smoothPass >= kMaxSmoothPasses) {
      finger.Up();
      Stop("Smooth: garment " + std::to_string(c.actionIndex() + 1) + " still crumpled after " +
           std::to_string(kMaxSmoothPasses) + " passes");
      return;
    }
    PlanIronPass(cloth);
  }
  const Vector2 want = FingerPath::PointAt(ironPath, ironDistance);
  const Vector2 size = ScreenSize();
  // The player's stroke scale: a full screen width moves the iron smoothSpeed × camera depth.
  const float worldPerWidth = p->_smoothSpeed * std::fabs(camera->transform()->position().z);
  if (!(worldPerWidth > 1e-5f)) return;
  const Vector2 next = finger.position() + (want - XY(c.ironTarget())) * (size.x / worldPerWidth);
  const bool inside = next.x >= size.x * kFingerMargin && next.x <= size.x * (1 - kFingerMargin) &&
                      next.y >= size.y * kFingerMargin && next.y <= size.y * (1 - kFingerMargin);
  if (!inside) {
    // Out of room: lift and put the finger down in the middle again, as on a small trackpad.
    finger.Up();
    act = Act::Regrip;
    return;
  }
  finger.MoveTo(next);
}

// ---------------------------------------------------------------- [ending]

void AutoplayBot::State::Stop(const std::string& reason) {
  finger.Up();
  report.stuck = reason.empty() ? "stopped" : reason;
  phase = Phase::Finished;
}

void AutoplayBot::State::Reach() {
  finger.Up();
  reachedEnd = true;
  phase = Phase::Finished;
}

void AutoplayBot::State::Finish() {
  if (finished) return;
  if (!reachedEnd && report.stuck.empty()) report.stuck = "the run ended before the bot was done";
  finger.Up();
  wrongSubscription.Reset();
  GlobalStateManager* states = GlobalStateManager::Instance();
  report.state = states ? BaseTemplate::Utils::GameStateName(states->CurrentGameState) : "NONE";
  if (GameManager* game = GameManager::Instance()) report.currency = game->Currency();
  report.gameTime = Now();
  PrintPendingSteps();
  if (options.print) {
    std::printf("%s\n", report.SummaryLine().c_str());
    std::fflush(stdout);
  }
  if (!options.reportPath.empty()) {
    reportFailed = !report.WriteFile(options.reportPath);
    if (!reportFailed && options.print) std::printf("autoplay: wrote the report to %s\n", options.reportPath.c_str());
  }
  finished = true;
}

// ---------------------------------------------------------------- AutoplayBot

AutoplayBot::AutoplayBot(Options options) : s_(std::make_unique<State>(std::move(options))) {}
AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::Tick() { s_->Tick(); }
bool AutoplayBot::done() const { return s_->reachedEnd || !s_->report.stuck.empty(); }
bool AutoplayBot::stuck() const { return !s_->report.stuck.empty(); }
int AutoplayBot::exitCode() const {
  if (stuck()) return kExitStuck;
  return s_->reportFailed ? kExitReportFailed : kExitReached;
}
void AutoplayBot::Finish() { s_->Finish(); }
const AutoplayReport& AutoplayBot::report() const { return s_->report; }
