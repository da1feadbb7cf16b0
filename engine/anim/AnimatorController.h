#pragma once
// AnimatorController: the state machine an Animator runs (a data asset). Parameters (triggers,
// bools, ints, floats) drive transitions between the states of each layer; each state plays one
// clip. Layer 0 is the base; every further layer overrides what its states animate, by its weight.
//
// A transition leaves its state (or any state, for the layer's any-state list) when all its
// conditions hold and, with an exit time, once the state's normalised time has reached it (an exit
// time below 1 on a looping state is reached again in every loop). The cross-fade lasts
// `duration` seconds, or that fraction of the source state's length when not fixed; the
// destination starts at normalised time `offset`. The triggers a transition tests are consumed
// when it fires. Any-state transitions are tested first, also during a cross-fade; the current
// state's own transitions wait for the cross-fade to end.
//
// Animators compile the records once (name lookups, resolved targets) and share the result;
// replace records through the setters, which makes every animator using the controller start over.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

namespace anim_internal {
struct CompiledController;
}

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
ATELIER_ENUM(AnimatorControllerParameterType)

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
ATELIER_ENUM(AnimatorConditionMode)

// Whether a state loops: as its clip says, or always, or never.
enum class AnimatorStateLoop { FromClip, Loop, Once };
ATELIER_ENUM(AnimatorStateLoop)

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;

  ATELIER_RECORD(AnimatorControllerParameter)
};

// If / IfNot test a bool or trigger; Greater / Less / Equals / NotEqual compare an int or float
// with the threshold.
struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;

  ATELIER_RECORD(AnimatorCondition)
};

struct AnimatorStateTransition {
  std::string to;  // a state of the same layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source state
  bool fixedDuration = true;
  float duration = 0;  // seconds, or a fraction of the source state's length
  float offset = 0;    // normalised start time of the destination
  bool canTransitionToSelf = true;  // any-state transitions: may restart the state already playing

  ATELIER_RECORD(AnimatorStateTransition)
};

struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;  // none: an empty state one second long
  float speed = 1;
  AnimatorStateLoop loop = AnimatorStateLoop::FromClip;
  std::vector<AnimatorStateTransition> transitions;

  ATELIER_RECORD(AnimatorState)
};

struct AnimatorControllerLayer {
  std::string name;
  float weight = 1;          // ignored on layer 0
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;

  ATELIER_RECORD(AnimatorControllerLayer)
};

class AnimatorController : public Object {
  ATELIER_OBJECT(AnimatorController, Object)
 public:
  AnimatorController();
  ~AnimatorController() override;

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  void SetParameters(std::vector<AnimatorControllerParameter> parameters);
  const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
  void SetLayers(std::vector<AnimatorControllerLayer> layers);

  // The compiled tables (built on first use; mistakes in the records are logged once, naming the
  // controller, and the faulty parts left out).
  std::shared_ptr<const anim_internal::CompiledController> compiled() const;

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorControllerLayer> layers_;
  mutable std::shared_ptr<const anim_internal::CompiledController> compiled_;
};

}  // namespace engine
