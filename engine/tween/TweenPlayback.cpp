// Playback of one tween: going forward or backward on its timeline, completing and killing.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/internal/TweenCore.h"

namespace engine::detail {

namespace {
// Cycles one update may step through one by one (the rest are skipped): a tiny duration with endless
// loops must not stall the frame.
constexpr int kMaxCyclesPerUpdate = 1000;

std::string Describe(const TweenCore& c) {
  if (!c.id.empty()) return "tween \"" + c.id + "\"";
  if (const Object* o = c.target.get()) return "tween of \"" + o->name() + "\"";
  return "tween #" + std::to_string(c.serial);
}

// The cycle and the time into it for `t` seconds past the delay.
void Locate(const TweenCore& c, double t, int& cycle, double& cycleTime, bool& atEnd) {
  atEnd = false;
  if (c.duration <= 0) {
    cycle = c.Endless() ? c.cycle : c.loops - 1;
    cycleTime = 0;
    atEnd = !c.Endless();
    return;
  }
  double n = std::floor((t + kTweenSlack) / c.duration);
  n = std::min(n, static_cast<double>(std::numeric_limits<int>::max() / 2));
  cycle = static_cast<int>(n);
  cycleTime = std::clamp(t - n * c.duration, 0.0, static_cast<double>(c.duration));
  if (!c.Endless() && cycle >= c.loops) {
    cycle = c.loops - 1;
    cycleTime = c.duration;
    atEnd = true;
  }
}
}  // namespace

double TweenCore::FullDuration() const {
  if (Endless()) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

float TweenCore::Eased(float t) const {
  if (curve) {
    float span = curve->keys.empty() ? 1.0f : curve->keys.back().time;
    return curve->Evaluate(t * (span > 0 ? span : 1.0f));
  }
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return EvaluateEase(ease, t, overshoot);
}

void TweenCore::SetTarget(Object* object) {
  hasTarget = object != nullptr;
  target.Reset(object);
  targetKey = object;
  const auto* component = dynamic_cast<const Component*>(object);
  targetOwner = component ? component->gameObject() : nullptr;
}

void TweenFailed(TweenCore& c, const char* what, const char* error) {
  Log::Error("Exception in " + std::string(what) + " of " + Describe(c) + ": " + error);
  KillTween(c, false);
}

void FireCallback(TweenCore& c, std::function<void()> TweenCore::*which, const char* name) {
  std::function<void()>& slot = c.*which;
  if (!slot) return;
  // Called from a moved-out copy: the callback may replace itself.
  std::function<void()> fn = std::move(slot);
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("Exception in " + std::string(name) + " of " + Describe(c) + ": " + e.what());
  } catch (...) {
    Log::Error("Exception in " + std::string(name) + " of " + Describe(c) + ": unknown exception");
  }
  if (!slot) slot = std::move(fn);
}

void GotoForward(TweenCore& c, double to, bool finish) {
  if (c.killed || c.complete) return;
  if (c.TargetGone()) {
    KillTween(c, false);
    return;
  }
  if (!c.started) {
    if (!finish && to + kTweenSlack < c.delay) {
      c.position = std::max(c.position, to);
      return;
    }
    c.started = true;
    c.Startup();
    FireCallback(c, &TweenCore::onStart, "OnStart");
    if (c.killed) return;
  }

  int target = 0;
  double cycleTime = 0;
  bool done = false;
  if (finish) {
    target = c.Endless() ? c.cycle : c.loops - 1;
    cycleTime = c.duration;
    done = true;
  } else {
    Locate(c, std::max(0.0, to - c.delay), target, cycleTime, done);
    // Endless loops without a duration go round once per update.
    if (c.Endless() && c.duration <= 0) target = c.cycle + 1;
  }

  for (int stepped = 0; c.cycle < target; ++stepped) {
    c.Apply(c.cycle, c.duration, true);  // the end of the cycle it leaves
    if (c.killed) return;
    FireCallback(c, &TweenCore::onStepComplete, "OnStepComplete");
    if (c.killed || c.complete) return;  // killed or completed by its own callback
    c.cycle = stepped + 1 < kMaxCyclesPerUpdate ? c.cycle + 1 : target;
    c.BeginCycle();
    if (c.killed) return;
  }

  c.position = done ? c.FullDuration() : to;
  c.Apply(c.cycle, cycleTime, true);
  if (c.killed) return;
  FireCallback(c, &TweenCore::onUpdate, "OnUpdate");
  if (c.killed || c.complete || !done) return;

  c.complete = true;
  FireCallback(c, &TweenCore::onStepComplete, "OnStepComplete");
  if (c.killed) return;
  FireCallback(c, &TweenCore::onComplete, "OnComplete");
  // A tween inside a sequence stays: the sequence may play it again.
  if (!c.parent) KillTween(c, true);
}

void GotoBackward(TweenCore& c, double to) {
  if (c.killed || !c.started) return;
  if (c.TargetGone()) {
    KillTween(c, false);
    return;
  }
  // At or before its beginning it shows the start values again (cycle time -1).
  int cycle = 0;
  double cycleTime = -1;
  bool atEnd = false;
  double t = to - c.delay;
  if (t > kTweenSlack) Locate(c, t, cycle, cycleTime, atEnd);
  c.position = std::max(0.0, to);
  c.cycle = cycle;
  c.complete = false;
  c.Apply(cycle, cycleTime, false);
}

void CompleteTween(TweenCore& c) {
  if (c.killed || c.complete) return;
  GuardTween(c, "Complete", [&] { GotoForward(c, c.FullDuration(), true); });
}

void KillTween(TweenCore& c, bool withCallbacks) {
  if (c.killed) return;
  c.killed = true;
  // What it owns goes with it, quietly.
  c.ForEachChild([](TweenCore& child) { KillTween(child, false); });
  if (withCallbacks) FireCallback(c, &TweenCore::onKill, "OnKill");
}

}  // namespace engine::detail
