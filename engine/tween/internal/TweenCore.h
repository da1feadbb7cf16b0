#pragma once
// Inside the tween module: the state of one tween or sequence, the playback that moves it to a
// point of its timeline, and the per-engine list of running tweens.
//
// Playback is one operation, "go to position p" (seconds since the tween began, delay included):
// the frame update moves a tween forward by the frame time, a sequence moves its children to the
// matching points of their own timelines (forward while playing, backward when it restarts or
// plays back), and Complete() goes straight to the end.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

// Times add up float frame deltas: a point due "at" a time counts as reached within a microsecond.
inline constexpr double kTweenSlack = 1e-6;

using FromValue = std::variant<float, Vector2, Vector3, Color, Quaternion>;

struct TweenCore {
  virtual ~TweenCore() = default;

  // ---- options
  float duration = 0;  // of one cycle (a sequence: its timeline)
  float delay = 0;
  int loops = 1;       // cycles in all; -1 endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  std::unique_ptr<AnimationCurve> curve;  // replaces the ease when set
  bool unscaled = false;
  bool paused = false;
  bool relative = false;

  bool hasTarget = false;
  Ref<Object> target;
  const Object* targetKey = nullptr;    // compared, never followed
  const Object* targetOwner = nullptr;  // the game object of a component target

  std::string id;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // ---- state
  TweenCore* parent = nullptr;  // the sequence that owns it
  double position = 0;          // seconds since it began, delay included
  int cycle = 0;                // current loop
  bool started = false;         // start values read, OnStart delivered
  bool complete = false;
  bool killed = false;
  uint32_t serial = 0;

  bool TargetGone() const { return hasTarget && !target; }
  bool Endless() const { return loops < 0; }
  // delay + every cycle (infinite when endless).
  double FullDuration() const;
  // The eased share of the change at progress t (0..1).
  float Eased(float t) const;
  void SetTarget(Object* object);

  // Reads the start values (when it begins).
  virtual void Startup() {}
  // Sets the value for a point of a cycle (cycle time -1: before its beginning, the start values).
  // `playing` is false while a sequence rewinds (no callbacks then).
  virtual void Apply(int cycle, double cycleTime, bool playing) = 0;
  // A new cycle begins (sequences rewind their children for a restart).
  virtual void BeginCycle() {}
  // From(value): takes it as the start value and sets it; false when the value does not suit this tween.
  virtual bool SetFrom(const FromValue&) { return false; }
  // Tweens owned by this one (sequences).
  virtual void ForEachChild(const std::function<void(TweenCore&)>&) {}
};

// ---- playback (TweenPlayback.cpp)
// Moves forward to `to`; with finish, to the end (an endless loop: the end of its current cycle).
void GotoForward(TweenCore& c, double to, bool finish = false);
// Moves back to `to` without callbacks (a sequence restarting or playing backwards).
void GotoBackward(TweenCore& c, double to);
// Jumps to the end and ends (OnComplete, OnKill).
void CompleteTween(TweenCore& c);
// Ends it; withCallbacks false: quietly (its target is gone, the engine shuts down).
void KillTween(TweenCore& c, bool withCallbacks);
// Runs a callback of the tween; an exception is logged and play goes on.
void FireCallback(TweenCore& c, std::function<void()> TweenCore::*which, const char* name);
// Logs an exception out of a tween's getter, setter or callback, naming the tween.
void TweenFailed(TweenCore& c, const char* what, const char* error);
// Runs tween work that calls into game code (getters, setters); an exception is logged and ends the
// tween quietly.
template <class F>
void GuardTween(TweenCore& c, const char* what, F&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    TweenFailed(c, what, e.what());
  } catch (...) {
    TweenFailed(c, what, "unknown exception");
  }
}

// ---- the running tweens of one engine (TweenModule.cpp)
class TweenModule : public EngineModule {
 public:
  void OnPhase(FramePhase phase) override;
  void OnShutdown() override;

  // A new tween: it begins in the next tween phase.
  void Add(std::shared_ptr<TweenCore> core);
  uint32_t NextSerial() { return ++serial_; }
  // Every standalone tween still alive (not killed, not inside a sequence).
  std::vector<std::shared_ptr<TweenCore>> Live() const;
  int LiveCount() const;

 private:
  std::vector<std::shared_ptr<TweenCore>> active_;
  std::vector<std::shared_ptr<TweenCore>> pending_;  // made since the last tween phase
  uint32_t serial_ = 0;
};

// The tween module of the current engine.
TweenModule& Tweens();

}  // namespace engine::detail
