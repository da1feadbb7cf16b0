/*
 * Registers the controller's enums and records for reflection and turns the authored records into
 * tables in which names have become indices. The compile goes parameters first, then for each
 * layer its states, then its transitions, because a transition can only be resolved against
 * indices already handed out. A faulty record is logged and left out, and the rest still compiles.
 * The result is cached in compiled_ and handed out by shared pointer; each setter drops the cache,
 * so the next request builds new tables while holders of the old ones keep theirs.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/internal/CompiledController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

// The strings are registered apart from the C++ identifiers: renaming an enumerator leaves its
// registered name as it was, while changing a string changes the name seen through reflection.
ATELIER_REFLECT_ENUM(AnimatorControllerParameterType) {
  e.Value("Float", AnimatorControllerParameterType::Float)
      .Value("Int", AnimatorControllerParameterType::Int)
      .Value("Bool", AnimatorControllerParameterType::Bool)
      .Value("Trigger", AnimatorControllerParameterType::Trigger);
}

ATELIER_REFLECT_ENUM(AnimatorConditionMode) {
  e.Value("If", AnimatorConditionMode::If)
      .Value("IfNot", AnimatorConditionMode::IfNot)
      .Value("Greater", AnimatorConditionMode::Greater)
      .Value("Less", AnimatorConditionMode::Less)
      .Value("Equals", AnimatorConditionMode::Equals)
      .Value("NotEqual", AnimatorConditionMode::NotEqual);
}

ATELIER_REFLECT_ENUM(AnimatorStateLoop) {
  e.Value("FromClip", AnimatorStateLoop::FromClip).Value("Loop", AnimatorStateLoop::Loop).Value("Once", AnimatorStateLoop::Once);
}

ATELIER_REFLECT_RECORD(AnimatorControllerParameter) {
  b.Field("name", &AnimatorControllerParameter::name)
      .Field("type", &AnimatorControllerParameter::type)
      .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
      .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
      .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

ATELIER_REFLECT_RECORD(AnimatorCondition) {
  b.Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
}

ATELIER_REFLECT_RECORD(AnimatorStateTransition) {
  b.Field("to", &AnimatorStateTransition::to)
      .Field("conditions", &AnimatorStateTransition::conditions)
      .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
      .Field("exitTime", &AnimatorStateTransition::exitTime)
      .Field("fixedDuration", &AnimatorStateTransition::fixedDuration)
      .Field("duration", &AnimatorStateTransition::duration)
      .Field("offset", &AnimatorStateTransition::offset)
      .Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
}

ATELIER_REFLECT_RECORD(AnimatorState) {
  b.Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("speed", &AnimatorState::speed)
      .Field("loop", &AnimatorState::loop)
      .Field("transitions", &AnimatorState::transitions);
}

ATELIER_REFLECT_RECORD(AnimatorControllerLayer) {
  b.Field("name", &AnimatorControllerLayer::name)
      .Field("weight", &AnimatorControllerLayer::weight)
      .Field("defaultState", &AnimatorControllerLayer::defaultState)
      .Field("states", &AnimatorControllerLayer::states)
      .Field("anyStateTransitions", &AnimatorControllerLayer::anyStateTransitions);
}

// compiled_ is not registered, since it is derived from these two fields and can be rebuilt from
// them.
ATELIER_REFLECT(AnimatorController) {
  b.Field("parameters", &AnimatorController::parameters_).Field("layers", &AnimatorController::layers_);
}

AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;

// The cache has to go even when only the parameters change: compiled conditions refer to
// parameters by position, so old tables would not match a new list.
void AnimatorController::SetParameters(std::vector<AnimatorControllerParameter> parameters) {
  parameters_ = std::move(parameters);
  compiled_.reset();
}

void AnimatorController::SetLayers(std::vector<AnimatorControllerLayer> layers) {
  layers_ = std::move(layers);
  compiled_.reset();
}

namespace {

using namespace anim_internal;

// True when both are of the flag kind or neither is. Equals on a Bool gives flag true and ifMode
// false, so it does not fit; Greater on an Int gives false for both and fits.
bool Fits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  bool flag = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
  bool ifMode = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
  return flag == ifMode;
}

// Used for a single Run. It keeps a reference to the controller, which must therefore outlive it;
// compiled() creates it as a temporary.
class Compiler {
 public:
  explicit Compiler(const AnimatorController& c) : c_(c) {}

  std::shared_ptr<CompiledController> Run() {
    auto out = std::make_shared<CompiledController>();
    for (const AnimatorControllerParameter& p : c_.parameters()) {
      // The first declaration of a name wins. A skipped one takes no index, so the parameters a,
      // a, b compile to a = 0 and b = 1.
      if (p.name.empty() || out->parameterByName.count(p.name)) {
        Warn("parameter \"" + p.name + "\" is " + (p.name.empty() ? "unnamed" : "declared twice") + " (ignored)");
        continue;
      }
      // The size before the push is the index the parameter is about to get, so this line must
      // stay ahead of push_back.
      out->parameterByName[p.name] = static_cast<int>(out->parameters.size());
      out->parameters.push_back(p);
    }
    for (const AnimatorControllerLayer& l : c_.layers()) {
      CLayer layer;
      layer.name = l.name;
      layer.weight = l.weight;
      std::vector<int> kept;  // compiled index of each authored state, -1 for a duplicate
      for (const AnimatorState& s : l.states) {
        if (layer.stateByName.count(s.name)) {
          Warn("layer \"" + l.name + "\": state \"" + s.name + "\" is declared twice (the first one counts)");
          kept.push_back(-1);
          continue;
        }
        // The compiled index falls behind the authored one after a duplicate: the states A, A, B
        // give kept = 0, -1, 1.
        kept.push_back(static_cast<int>(layer.states.size()));
        layer.stateByName[s.name] = kept.back();
        CState st;
        st.name = s.name;
        st.clip = s.clip.get();
        st.speed = s.speed;
        st.loop = s.loop;
        // One list for the whole controller: a clip shared by several states or layers is entered
        // once, and a state without a clip adds nothing.
        if (st.clip && std::find(out->clips.begin(), out->clips.end(), st.clip) == out->clips.end())
          out->clips.push_back(st.clip);
        layer.states.push_back(std::move(st));
      }
      // Transitions once every state of the layer is known (they may point forwards).
      for (size_t i = 0; i < l.states.size(); ++i) {
        // The transitions of a duplicate state are dropped with it; they are not merged into the
        // first state of that name.
        if (kept[i] < 0) continue;
        const std::string where = "layer \"" + l.name + "\", state \"" + l.states[i].name + "\"";
        // The last argument refers into layer.states, which is complete by now. AddTransition
        // appends to that state's transition list and never to the states, so the reference stays
        // valid.
        for (const AnimatorStateTransition& t : l.states[i].transitions)
          AddTransition(*out, layer, t, where, layer.states[kept[i]].transitions);
      }
      for (const AnimatorStateTransition& t : l.anyStateTransitions)
        AddTransition(*out, layer, t, "layer \"" + l.name + "\", any state", layer.anyState);
      // An empty name is a legitimate choice and gives no warning; only a name that matches no
      // state does.
      if (!l.defaultState.empty()) {
        layer.defaultState = layer.Find(l.defaultState);
        if (layer.defaultState < 0) Warn("layer \"" + l.name + "\": unknown default state \"" + l.defaultState + "\"");
      }
      // Catches the empty name as well as the unknown one. Index 0 is the first compiled state; a
      // layer without states has nothing to fall back to.
      if (layer.defaultState < 0 && !layer.states.empty()) layer.defaultState = 0;
      out->layers.push_back(std::move(layer));
    }
    return out;
  }

 private:
  // Builds the transition in a local and appends it only at the end, so one bad condition discards
  // the whole transition. Leaving out just that condition would let the transition fire more
  // easily than authored. Needs the parameters and all states of the layer to be compiled already.
  void AddTransition(const CompiledController& out, const CLayer& layer, const AnimatorStateTransition& t,
                     const std::string& where, std::vector<CTransition>& into) {
    CTransition ct;
    ct.to = layer.Find(t.to);
    if (ct.to < 0) {
      Warn(where + ": transition to unknown state \"" + t.to + "\" (ignored)");
      return;
    }
    for (const AnimatorCondition& c : t.conditions) {
      int p = out.FindParameter(c.parameter);
      if (p < 0) {
        Warn(where + ": transition to \"" + t.to + "\" tests unknown parameter \"" + c.parameter + "\" (ignored)");
        return;
      }
      // Has to follow the test for p < 0, because p indexes the compiled parameters here.
      if (!Fits(c.mode, out.parameters[p].type)) {
        Warn(where + ": transition to \"" + t.to + "\" tests parameter \"" + c.parameter + "\" with a mode that does not fit its type (ignored)");
        return;
      }
      ct.conditions.push_back({p, c.mode, c.threshold});
    }
    ct.hasExitTime = t.hasExitTime;
    ct.exitTime = t.exitTime;
    ct.fixedDuration = t.fixedDuration;
    ct.duration = t.duration;
    ct.offset = t.offset;
    ct.canTransitionToSelf = t.canTransitionToSelf;
    into.push_back(std::move(ct));
  }

  void Warn(const std::string& what) { Log::Warning("AnimatorController \"" + c_.name() + "\": " + what); }

  const AnimatorController& c_;
};

}  // namespace

// Compiles on the first call after construction or after a setter, and returns the same tables
// until the next setter call. A caller that keeps its pointer keeps those tables alive, so
// comparing it with a new result shows whether the controller has changed.
std::shared_ptr<const CompiledController> AnimatorController::compiled() const {
  if (!compiled_) compiled_ = Compiler(*this).Run();
  return compiled_;
}

}  // namespace engine
