/*
 * Plays a controller's state machine on a hierarchy of objects. Advance() does one evaluation: it
 * moves the layers' states and cross-fades on, fires transitions, then mixes the sampled clips
 * from the base layer upwards and writes the result once. Play(), the cross-fade calls and the
 * parameter setters only change the runtime, so their effect shows at the next Advance(). R()
 * builds that runtime on demand and replaces it when the controller or its compiled form changes,
 * so the calls that read or set states and parameters go through R() before they touch rt_.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/internal/AnimModule.h"
#include "engine/anim/internal/AnimatorBinding.h"
#include "engine/anim/internal/CompiledController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

ATELIER_REFLECT_ENUM(AnimatorUpdateMode) {
  e.Value("Normal", AnimatorUpdateMode::Normal).Value("UnscaledTime", AnimatorUpdateMode::UnscaledTime);
}

ATELIER_REFLECT(Animator) {
  b.Field("controller", &Animator::controller_)
      .Field("speed", &Animator::speed_)
      .Field("updateMode", &Animator::updateMode_)
      .Field("keepAnimatorStateOnDisable", &Animator::keepStateOnDisable_);
}

// Accepts "Run" or "Base.Run". The length test (8 == 4 + 1 + 3) comes first, so the index of the
// dot is in range. An info without a state has an empty name and matches nothing.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  if (name.empty()) return false;
  if (stateName == name) return true;
  return stateName.size() == layerName.size() + 1 + name.size() && stateName.substr(0, layerName.size()) == layerName &&
         stateName[layerName.size()] == '.' && stateName.substr(layerName.size() + 1) == name;
}

namespace {

using anim_internal::CLayer;
using anim_internal::CState;
using anim_internal::CTransition;

// A state being played: its normalised time now and before this evaluation's step.
struct Playing {
  // Index into the layer's states; -1 means nothing is playing.
  int state = -1;
  // Whole passes count too: 2.25 is a quarter into the third pass. Only SampleTime() folds it into
  // one pass.
  double time = 0;
  double prev = 0;
  bool hold = false;  // just set by a call: the next evaluation shows this time before moving on
};

struct LayerState {
  Playing current, next;  // next.state >= 0 while cross-fading
  double elapsed = 0, duration = 0;  // seconds of the cross-fade
  float weight = 1;

  bool fading() const { return next.state >= 0; }
  // Weight of `next`, 0 to 1. A zero duration gives 1 instead of dividing by it.
  float fade() const { return duration > 0 ? static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0)) : 1.0f; }
  // The state a new cross-fade starts from: the one the blend is closer to.
  const Playing& dominant() const { return fading() && fade() >= 0.5f ? next : current; }
};

// One value per kind, of which the parameter's type picks one. Bools and triggers share `b`.
struct ParamValue {
  float f = 0;
  int i = 0;
  bool b = false;
};

// Seconds of one pass at the state's own speed.
float StateSeconds(const CState& s) {
  // The sign only gives the direction, so a 2 s clip at speed -2 lasts 1 s. At speed 0 the plain
  // clip length is used, which avoids a division by zero.
  float speed = std::fabs(s.speed);
  return speed > 0 ? s.clipLength() / speed : s.clipLength();
}

float SampleTime(const CState& s, double normalized) {
  float len = s.clip ? s.clip->length() : 0.0f;
  if (len <= 0) return 0;
  // Subtracting the floor also wraps backward play: on a looping 2 s clip, -0.25 becomes 0.75 and
  // samples at 1.5 s. A state that does not loop stays on its first or last moment.
  double t = s.loops() ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
  return static_cast<float>(t * len);
}

// Whether the exit time has come: from the moment it is reached, for the rest of that loop (a
// looping state with an exit time below 1), or from then on.
bool ExitReached(float exitTime, bool loops, const Playing& p) {
  double e = exitTime;
  if (loops && e < 1) {
    if (p.time - std::floor(p.time) >= e) return true;
    // The left side is the first exit point after `prev`. With e = 0.75, a step from 0.7 to 1.1
    // finds 0.75 and counts, though 1.1 is only 0.1 into its loop; a step from 0.8 to 1.1 finds
    // 1.75 and does not.
    return std::floor(p.prev - e) + 1 + e <= p.time;  // a long step passed an earlier loop's exit point
  }
  // Compared with the total time, so on a looping state an exit time of 2.5 waits for two and a
  // half passes.
  return p.time >= e;
}

// If and IfNot read `b`, which serves triggers as well as bools. For an int, the equality modes
// cut the threshold to a whole number (2.7 compares as 2), while Greater and Less use it as it is.
bool Holds(const anim_internal::CCondition& c, const ParamValue& v, AnimatorControllerParameterType type) {
  bool isInt = type == AnimatorControllerParameterType::Int;
  switch (c.mode) {
    case AnimatorConditionMode::If: return v.b;
    case AnimatorConditionMode::IfNot: return !v.b;
    case AnimatorConditionMode::Greater: return isInt ? v.i > c.threshold : v.f > c.threshold;
    case AnimatorConditionMode::Less: return isInt ? v.i < c.threshold : v.f < c.threshold;
    case AnimatorConditionMode::Equals: return isInt ? v.i == static_cast<int>(c.threshold) : v.f == c.threshold;
    case AnimatorConditionMode::NotEqual: return isInt ? v.i != static_cast<int>(c.threshold) : v.f != c.threshold;
  }
  return false;
}

const char* TypeName(AnimatorControllerParameterType t) {
  switch (t) {
    case AnimatorControllerParameterType::Float: return "Float";
    case AnimatorControllerParameterType::Int: return "Int";
    case AnimatorControllerParameterType::Bool: return "Bool";
    case AnimatorControllerParameterType::Trigger: return "Trigger";
  }
  return "?";
}

// One bit per parameter type, so that a caller of FindParameter() can accept several types at
// once.
constexpr int kFloat = 1 << static_cast<int>(AnimatorControllerParameterType::Float);
constexpr int kInt = 1 << static_cast<int>(AnimatorControllerParameterType::Int);
constexpr int kBool = 1 << static_cast<int>(AnimatorControllerParameterType::Bool);
constexpr int kTrigger = 1 << static_cast<int>(AnimatorControllerParameterType::Trigger);

}  // namespace

struct Animator::Runtime {
  // R() compares `owner` and `c` with the present controller to decide whether this runtime still
  // fits.
  const AnimatorController* owner = nullptr;
  // Shared ownership keeps the states and transitions alive while this runtime refers to them,
  // even after the controller has compiled anew.
  std::shared_ptr<const anim_internal::CompiledController> c;
  // Same order and size as the compiled parameters, as `layers` is for the compiled layers;
  // indices found in `c` are used here directly.
  std::vector<ParamValue> params;
  std::vector<LayerState> layers;
  anim_internal::Binding binding;
  anim_internal::Pose a, b;  // scratch: the two states of a layer
  std::vector<float> outF;
  std::vector<Quaternion> outQ;

  const CState& StateOf(int layer, const Playing& p) const { return c->layers[layer].states[p.state]; }
};

Animator::Animator() = default;

Animator::~Animator() {
  if (registered_)
    if (auto* m = anim_internal::FindAnim()) m->animators.Remove(this);
}

void Animator::Warn(const std::string& what) const {
  Log::Warning("Animator \"" + (gameObject() ? gameObject()->name() : name()) + "\": " + what);
}

void Animator::SetController(AnimatorController* controller) {
  if (controller_.get() == controller) return;
  // The rest values live in the binding, so they go back before the runtime is dropped. With a
  // null controller R() drops the runtime without this step, so clearing the controller relies on
  // it being done here.
  if (rt_) rt_->binding.RestoreRest();
  Retire();
  controller_.Reset(controller);
}

void Animator::Retire() const {
  // Writing a pose activates objects, whose OnEnable may come back here: the runtime being
  // written stays alive until the write is over.
  if (advancing_) retired_ = std::move(rt_);
  rt_.reset();
}

Animator::Runtime* Animator::R() const {
  AnimatorController* ctrl = controller_.get();
  if (!ctrl) {
    Retire();
    return nullptr;
  }
  auto compiled = ctrl->compiled();
  // A new compiled form counts as a new controller: parameters, layer weights and playing states
  // all start again from their defaults.
  if (!rt_ || rt_->owner != ctrl || rt_->c != compiled) {
    if (rt_) rt_->binding.RestoreRest();
    Retire();
    rt_ = std::make_unique<Runtime>();
    rt_->owner = ctrl;
    rt_->c = std::move(compiled);
    Reset(*rt_);
  }
  return rt_.get();
}

// Sets parameters and layers back to the controller's defaults but leaves the binding alone;
// Rebind() clears that itself.
void Animator::Reset(Runtime& r) const {
  const auto& c = *r.c;
  r.params.assign(c.parameters.size(), {});
  for (size_t i = 0; i < c.parameters.size(); ++i) {
    const AnimatorControllerParameter& p = c.parameters[i];
    r.params[i].f = p.defaultFloat;
    r.params[i].i = p.defaultInt;
    // A trigger starts unset whatever its defaultBool says.
    r.params[i].b = p.type == AnimatorControllerParameterType::Bool && p.defaultBool;
  }
  r.layers.assign(c.layers.size(), {});
  for (size_t l = 0; l < c.layers.size(); ++l) {
    // The hold makes the first evaluation show time 0 instead of a moment one frame in.
    r.layers[l].current = {c.layers[l].defaultState, 0, 0, true};
    r.layers[l].weight = l == 0 ? 1.0f : c.layers[l].weight;
  }
}

// ---------------------------------------------------------------- evaluation

void Animator::Advance(float deltaTime) {
  Runtime* r = R();
  if (!r) return;
  const auto& c = *r->c;
  if (r->binding.bound() && r->binding.Stale()) {
    // Rest values go back first, so that the new binding meets the hierarchy at rest and not in
    // the last animated pose.
    r->binding.RestoreRest();
    r->binding.Clear();
  }
  if (!r->binding.bound()) {
    r->binding.Bind(transform(), c.clips, gameObject()->name());
    // The mixing loops below index these poses by the binding's slot counts, so they are resized
    // after each bind.
    r->a.Resize(r->binding.floatCount(), r->binding.quatCount());
    r->b.Resize(r->binding.floatCount(), r->binding.quatCount());
  }
  // A negative speed_ plays backwards; 0 freezes states and fades alike.
  const double d = static_cast<double>(deltaTime) * speed_;

  for (size_t l = 0; l < r->layers.size(); ++l) {
    LayerState& L = r->layers[l];
    if (L.current.state < 0) continue;
    const CLayer& layer = c.layers[l];
    // Moves one state on and tells whether it moved; a held state spends this evaluation on its
    // set time.
    auto step = [&](Playing& p) {
      p.prev = p.time;
      if (p.hold) {
        p.hold = false;
        return false;
      }
      const CState& s = layer.states[p.state];
      // From seconds to passes: 0.1 s at state speed 2 on a 4 s clip adds 0.05.
      p.time += d * s.speed / s.clipLength();
      return true;
    };
    step(L.current);
    if (L.fading()) {
      // The fade's clock waits while `next` is held, so a fade started by a call first shows at
      // weight 0. fabs lets a fade finish during backward play too.
      if (step(L.next)) L.elapsed += std::fabs(d);
      if (L.elapsed >= L.duration) {
        // The handover comes before the transition tests, so the state just reached can use its
        // own transitions in this same evaluation.
        L.current = L.next;
        L.next = {};
      }
    }
    // One transition per layer and frame: any-state ones first (also while fading), then the
    // current state's own.
    const CState& cur = layer.states[L.current.state];
    // The state the layer is heading for. Any-state transitions that may not go to themselves are
    // checked against it, so a condition that stays true does not restart the same fade every
    // frame.
    const int target = L.fading() ? L.next.state : L.current.state;
    auto ready = [&](const CTransition& t) {
      // Exit time is measured on `current`, also for an any-state transition during a fade. A
      // transition with no conditions is ready as soon as this test passes.
      if (t.hasExitTime && !ExitReached(t.exitTime, cur.loops(), L.current)) return false;
      for (const auto& cond : t.conditions)
        if (!Holds(cond, r->params[cond.parameter], c.parameters[cond.parameter].type)) return false;
      return true;
    };
    const CTransition* fire = nullptr;
    // List order is priority: the first ready transition wins.
    for (const CTransition& t : layer.anyState)
      if ((t.canTransitionToSelf || t.to != target) && ready(t)) {
        fire = &t;
        break;
      }
    if (!fire && !L.fading())
      for (const CTransition& t : cur.transitions)
        if (ready(t)) {
          fire = &t;
          break;
        }
    if (fire) {
      // Only the transition that fires uses up its triggers; one that was tested but not ready
      // leaves them set. Layers share the parameters, so a trigger taken here is already off for
      // the layers after this one.
      for (const auto& cond : fire->conditions)
        if (c.parameters[cond.parameter].type == AnimatorControllerParameterType::Trigger) r->params[cond.parameter].b = false;
      const CState& from = layer.states[L.dominant().state];
      // A relative duration is a share of one pass of the state being left: 0.25 of a 2 s pass is
      // 0.5 s. StartFade() picks the same dominant state as its source.
      float seconds = fire->fixedDuration ? fire->duration : fire->duration * StateSeconds(from);
      StartFade(static_cast<int>(l), fire->to, seconds, fire->offset, false);
    }
  }

  // Pose: rest values, then each layer over what is below it.
  r->outF = r->binding.restFloats();
  r->outQ = r->binding.restQuats();
  for (size_t l = 0; l < r->layers.size(); ++l) {
    const LayerState& L = r->layers[l];
    if (L.current.state < 0) continue;
    const CState& sa = r->StateOf(static_cast<int>(l), L.current);
    const anim_internal::ClipOps* A = sa.clip ? r->binding.Ops(sa.clip) : nullptr;
    const anim_internal::ClipOps* B = nullptr;
    float w = 0;
    if (L.fading()) {
      const CState& sb = r->StateOf(static_cast<int>(l), L.next);
      B = sb.clip ? r->binding.Ops(sb.clip) : nullptr;
      w = L.fade();
      // Cleared even when the next state has no clip, because the loops below read these flags
      // throughout a fade.
      r->b.ClearFlags();
      if (B) r->binding.Sample(*B, SampleTime(sb, L.next.time), r->b);
    }
    // Without a clip on either side the layer leaves what is below it unchanged.
    if (!A && !B) continue;
    r->a.ClearFlags();
    if (A) r->binding.Sample(*A, SampleTime(sa, L.current.time), r->a);
    const float lw = l == 0 ? 1.0f : std::clamp(L.weight, 0.0f, 1.0f);
    const bool fading = L.fading();
    for (size_t s = 0; s < r->outF.size(); ++s) {
      bool inA = r->a.fSet[s], inB = fading && r->b.fSet[s];
      if (!inA && !inB) continue;
      float base = r->outF[s];
      // A side that does not set this value stands in with the result from below. With base 1, va
      // 3, no vb and w 0.25, v is 2.5; at layer weight 0.5 the output is 1.75.
      float va = inA ? r->a.f[s] : base, vb = inB ? r->b.f[s] : base;
      float v = fading ? va + (vb - va) * w : va;
      r->outF[s] = base + (v - base) * lw;
    }
    for (size_t s = 0; s < r->outQ.size(); ++s) {
      bool inA = r->a.qSet[s], inB = fading && r->b.qSet[s];
      if (!inA && !inB) continue;
      Quaternion base = r->outQ[s];
      Quaternion va = inA ? r->a.q[s] : base, vb = inB ? r->b.q[s] : base;
      Quaternion v = fading ? Quaternion::Slerp(va, vb, w) : va;
      // At full weight the rotation is taken as it is, without a blend from the base.
      r->outQ[s] = lw >= 1.0f ? v : Quaternion::Slerp(base, v, lw);
    }
  }
  advancing_ = true;
  r->binding.Write(r->outF, r->outQ);
  advancing_ = false;
  retired_.reset();
}

// Uses rt_ directly, so callers must have gone through R() first. `fromCall` sets the hold: a
// call's target still has to be shown at its offset, while a transition fired in Advance() is
// sampled later in that same evaluation.
void Animator::StartFade(int layer, int state, float seconds, float offset, bool fromCall) {
  LayerState& L = rt_->layers[layer];
  // A copy, since dominant() refers into L, which is overwritten below. When a fade is interrupted
  // only the stronger state goes on: at 30% the old one, at 60% the new one.
  Playing source = L.current.state >= 0 ? L.dominant() : Playing{};
  // `prev` equals the offset, so the skipped stretch does not count as played when exit times are
  // tested.
  Playing dest{state, offset, offset, fromCall};
  L.elapsed = 0;
  // With no time to fade or nothing to fade from, the layer cuts straight to the new state.
  if (seconds <= 0 || source.state < 0) {
    L.current = dest;
    L.next = {};
    L.duration = 0;
    return;
  }
  L.current = source;
  L.next = dest;
  L.duration = seconds;
}

// ---------------------------------------------------------------- states

int Animator::ResolveLayer(Runtime& r, const std::string& stateName, int layer, int* state, const char* operation) {
  // A negative layer searches all layers in order and takes the first with that state. On failure
  // it warns and returns -1, and `*state` must not be used.
  const auto& layers = r.c->layers;
  if (layer >= 0) {
    if (layer >= static_cast<int>(layers.size())) {
      Warn(std::string(operation) + ": no layer " + std::to_string(layer) + " (state \"" + stateName + "\")");
      return -1;
    }
    *state = layers[layer].Find(stateName);
    if (*state < 0) {
      Warn(std::string(operation) + ": unknown state \"" + stateName + "\" on layer " + std::to_string(layer));
      return -1;
    }
    return layer;
  }
  for (size_t l = 0; l < layers.size(); ++l)
    if ((*state = layers[l].Find(stateName)) >= 0) return static_cast<int>(l);
  Warn(std::string(operation) + ": unknown state \"" + stateName + "\"");
  return -1;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  Runtime* r = R();
  if (!r) {
    Warn("Play: no controller (state \"" + stateName + "\")");
    return;
  }
  int state = -1;
  int l = ResolveLayer(*r, stateName, layer, &state, "Play");
  if (l < 0) return;
  LayerState& L = r->layers[l];
  Playing p{state, 0, 0, true};
  // A non-finite time means that none was asked for: a state already playing or being faded to
  // keeps its position, and another starts at 0. The copy also keeps its hold flag, so replaying a
  // running state does not stall it for a frame.
  if (std::isfinite(normalizedTime)) {
    p.time = normalizedTime;
  } else if (L.current.state == state) {
    p = L.current;
  } else if (L.next.state == state) {
    p = L.next;
  }
  p.prev = p.time;
  L.current = p;
  // Playing a state ends a running cross-fade at once, even when the state is the one being faded
  // from.
  L.next = {};
  L.elapsed = L.duration = 0;
}

void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  Runtime* r = R();
  if (!r) {
    Warn("CrossFade: no controller (state \"" + stateName + "\")");
    return;
  }
  int state = -1;
  int l = ResolveLayer(*r, stateName, layer, &state, "CrossFade");
  if (l < 0) return;
  LayerState& L = r->layers[l];
  bool offsetGiven = std::isfinite(normalizedTimeOffset);
  // Without an explicit offset, asking again for the state already targeted does nothing, so
  // calling this every frame does not restart the fade.
  if (!offsetGiven && (L.fading() ? L.next.state == state : L.current.state == state)) return;
  float seconds = 0;
  if (L.current.state >= 0) seconds = normalizedTransitionDuration * StateSeconds(r->StateOf(l, L.dominant()));
  StartFade(l, state, seconds, offsetGiven ? normalizedTimeOffset : 0.0f, true);
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
  Runtime* r = R();
  if (!r) {
    Warn("CrossFadeInFixedTime: no controller (state \"" + stateName + "\")");
    return;
  }
  int state = -1;
  int l = ResolveLayer(*r, stateName, layer, &state, "CrossFadeInFixedTime");
  if (l < 0) return;
  LayerState& L = r->layers[l];
  bool offsetGiven = std::isfinite(fixedTimeOffset);
  if (!offsetGiven && (L.fading() ? L.next.state == state : L.current.state == state)) return;
  // From seconds to passes at the target state's own speed: 0.5 s into a 4 s clip at speed 2 is
  // 0.25.
  float offset = offsetGiven ? fixedTimeOffset / StateSeconds(r->c->layers[l].states[state]) : 0.0f;
  StartFade(l, state, fixedTransitionDuration, offset, true);
}

// The state info of a layer's current or next state; `op` names the call in the warning.
template <class Runtime, class WarnFn>
static AnimatorStateInfo LayerStateInfo(Runtime* r, int layer, bool next, const char* op, WarnFn warn) {
  AnimatorStateInfo info;
  if (!r) return info;
  if (layer < 0 || layer >= static_cast<int>(r->layers.size())) {
    warn(std::string(op) + ": no layer " + std::to_string(layer));
    return info;
  }
  const auto& p = next ? r->layers[layer].next : r->layers[layer].current;
  // The info stays empty when the layer has no such state, for example no next state outside a
  // cross-fade. This is a normal answer and gives no warning.
  if (p.state < 0) return info;
  const auto& s = r->StateOf(layer, p);
  info.name = s.name;
  info.layerName = r->c->layers[layer].name;
  info.normalizedTime = static_cast<float>(p.time);
  info.length = StateSeconds(s);
  info.speed = s.speed;
  info.loop = s.loops();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  return LayerStateInfo(R(), layer, false, "GetCurrentAnimatorStateInfo", [this](const std::string& m) { Warn(m); });
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  return LayerStateInfo(R(), layer, true, "GetNextAnimatorStateInfo", [this](const std::string& m) { Warn(m); });
}

bool Animator::IsInTransition(int layer) const {
  Runtime* r = R();
  if (!r) return false;
  if (layer < 0 || layer >= static_cast<int>(r->layers.size())) {
    Warn("IsInTransition: no layer " + std::to_string(layer));
    return false;
  }
  return r->layers[layer].fading();
}

// Answers false for a bad layer or missing controller without a warning, so it can be used to
// probe.
bool Animator::HasState(int layer, const std::string& stateName) const {
  Runtime* r = R();
  if (!r || layer < 0 || layer >= static_cast<int>(r->layers.size())) return false;
  return r->c->layers[layer].Find(stateName) >= 0;
}

int Animator::layerCount() const {
  Runtime* r = R();
  return r ? static_cast<int>(r->layers.size()) : 0;
}

int Animator::GetLayerIndex(const std::string& layerName) const {
  Runtime* r = R();
  if (!r) return -1;
  for (size_t l = 0; l < r->c->layers.size(); ++l)
    if (r->c->layers[l].name == layerName) return static_cast<int>(l);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  Runtime* r = R();
  if (!r || layer < 0 || layer >= static_cast<int>(r->layers.size())) return 0;
  return r->layers[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  Runtime* r = R();
  if (!r || layer < 0 || layer >= static_cast<int>(r->layers.size())) {
    Warn("SetLayerWeight: no layer " + std::to_string(layer));
    return;
  }
  // Stored as given: GetLayerWeight() returns 1.5 after setting 1.5, and Advance() limits it to
  // 0..1 when mixing. A weight for layer 0 is dropped without a warning.
  if (layer > 0) r->layers[layer].weight = weight;  // the base layer always counts fully
}

// ---------------------------------------------------------------- parameters

int Animator::FindParameter(const std::string& name, int typeMask, const char* operation) const {
  Runtime* r = R();
  if (!r) {
    Warn(std::string(operation) + ": no controller (parameter \"" + name + "\")");
    return -1;
  }
  int p = r->c->FindParameter(name);
  if (p < 0) {
    Warn(std::string(operation) + ": unknown parameter \"" + name + "\"");
    return -1;
  }
  AnimatorControllerParameterType type = r->c->parameters[p].type;
  if (!(typeMask & (1 << static_cast<int>(type)))) {
    Warn(std::string(operation) + ": parameter \"" + name + "\" is a " + TypeName(type));
    return -1;
  }
  return p;
}

void Animator::SetTrigger(const std::string& name) {
  // Stays set until a transition that tests it fires or ResetTrigger() clears it.
  if (int p = FindParameter(name, kTrigger, "SetTrigger"); p >= 0) rt_->params[p].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
  if (int p = FindParameter(name, kTrigger, "ResetTrigger"); p >= 0) rt_->params[p].b = false;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (int p = FindParameter(name, kBool | kTrigger, "SetBool"); p >= 0) rt_->params[p].b = value;
}

bool Animator::GetBool(const std::string& name) const {
  // Reading a trigger this way does not use it up.
  int p = FindParameter(name, kBool | kTrigger, "GetBool");
  return p >= 0 && rt_->params[p].b;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (int p = FindParameter(name, kInt, "SetInteger"); p >= 0) rt_->params[p].i = value;
}

int Animator::GetInteger(const std::string& name) const {
  int p = FindParameter(name, kInt, "GetInteger");
  return p >= 0 ? rt_->params[p].i : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (int p = FindParameter(name, kFloat, "SetFloat"); p >= 0) rt_->params[p].f = value;
}

float Animator::GetFloat(const std::string& name) const {
  int p = FindParameter(name, kFloat, "GetFloat");
  return p >= 0 ? rt_->params[p].f : 0.0f;
}

bool Animator::HasParameter(const std::string& name) const {
  Runtime* r = R();
  return r && r->c->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- lifecycle

void Animator::Rebind() {
  // Parameters, triggers and layer weights fall back to their defaults along with the states. The
  // hierarchy is bound again at the next Advance().
  Runtime* r = R();
  if (!r) return;
  r->binding.RestoreRest();
  r->binding.Clear();
  Reset(*r);
}

void Animator::OnEnable() {
  if (!registered_) {
    anim_internal::Anim().animators.Add(this);
    registered_ = true;
  }
  // The first enable skips the reset, so parameters and states set before it are kept. Later ones
  // start over unless keepStateOnDisable_ is set.
  if (wasEnabled_ && !keepStateOnDisable_ && rt_) Reset(*rt_);
  wasEnabled_ = true;
}

void Animator::OnDisable() {
  // Only stops the updates: the runtime and the last written pose stay, which lets OnEnable()
  // carry on from them.
  if (registered_)
    if (auto* m = anim_internal::FindAnim()) m->animators.Remove(this);
  registered_ = false;
}

}  // namespace engine
