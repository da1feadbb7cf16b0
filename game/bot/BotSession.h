#pragma once
// BotSession: what the autoplay bot's conductor (AutoplayBot) and its step players share for a run:
// the finger, the report, the level's character and player, where the bot is within a step (its
// act, since when and for how many frames, the garment, the tries per objective or garment) and
// the wait for a still camera before each try. The stuck watch reads the act and the tries.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/bot/AutoplayReport.h"
#include "game/bot/BotFinger.h"
#include "game/gameplay/Character.h"

namespace engine {
class Camera;
}
class Player;

class BotSession {
 public:
  static constexpr int kMaxAttempts = 5;         // drags or holds per objective before giving up
  static constexpr double kResultSeconds = 1.0;  // how long a release may take to show its rating
  static constexpr int kStillFrames = 8;         // the camera has stopped moving
  static constexpr double kSettleTimeout = 3.0;  // a camera that never stops (noise) still lets the bot play

  // What the finger is doing within a step.
  enum class Act { Settle, Press, Drag, Correct, Hold, Iron, Regrip, Result };

  BotFinger finger;
  AutoplayReport report;
  engine::Ref<Character> character;
  engine::Ref<Player> player;

  Act act = Act::Settle;
  double actSince = 0;
  int actFrames = 0;
  int clothIndex = -1;                  // the garment played, for the stuck reason
  std::map<const void*, int> attempts;  // per objective or garment

  // The game takes gameplay input: it is on, no camera move runs and the character is free.
  bool Ready() const;
  // Ready, and the camera has stood still for a few frames (framing tweens are over), or has kept
  // moving for so long that waiting longer would not help. Asked once per frame while settling.
  bool Settled();
  // Waits for a still camera again (the act becomes Settle).
  void BeginSettle();

  // Adds a rating to the step being played.
  void AddRating(const std::string& rating);
  // What the rating label shows now.
  std::string StatusText() const;
  // The character's cloth component of kind T for its current garment (its components of that
  // kind in the order it plays them), or null.
  template <class T>
  T* CurrentCloth() const;

  // The run ends here: stuck for `reason`, or reached as far as the game goes.
  void Stop(const std::string& reason);
  void Reach();
  bool stopped() const { return !report.stuck.empty(); }
  bool reached() const { return reached_; }
  bool over() const { return stopped() || reached_; }

  // Between taps: lifts a finger that has rested `tapFrames` on a tap, and notes in `adSeenAt` the
  // time an ad covers the game (nothing is tapped then). True while either keeps the bot waiting.
  bool Waiting(int tapFrames, double& adSeenAt);
  // The screen point of the centre of `object` when it is a shown, usable button (active, fully
  // faded in, interactable, taking touches, the topmost UI there); none otherwise.
  static std::optional<engine::Vector2> UsableButton(const engine::GameObject* object);

  static double Now();
  static float FrameTime();
  static engine::Vector2 ScreenSize();
  static engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }

 private:
  bool reached_ = false;
  engine::Ref<engine::Camera> stillCamera_;
  engine::Vector3 lastCameraPosition_;
  engine::Quaternion lastCameraRotation_;
  int stillFrames_ = 0;
  double settleSince_ = 0;
};

template <class T>
T* BotSession::CurrentCloth() const {
  Character* c = character.get();
  if (!c || c->actionIndex() < 0) return nullptr;
  std::vector<T*> all = c->gameObject()->GetComponentsInChildren<T>(true);
  return c->actionIndex() < static_cast<int>(all.size()) ? all[static_cast<size_t>(c->actionIndex())] : nullptr;
}
