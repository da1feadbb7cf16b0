#pragma once
// Animator: runs an AnimatorController on its object's hierarchy. Once per frame, in the
// Animators phase (after tweens, before LateUpdate), it advances its states by the frame time
// (scaled, or unscaled with UpdateMode UnscaledTime) times `speed`, takes the transitions whose
// conditions hold, samples the clips of the playing states (a cross-fade blends both: floats
// linearly, rotations by slerp) and writes the values on the objects the clips name. Every value
// that the controller's clips animate is written each frame; one the playing states leave alone
// is held at its rest value, the value it had when the animator first bound it.
//
// Play and CrossFade switch at once: the state queries see the new state right away, and the next
// evaluation shows the given normalised time before time moves on. Unknown state, parameter or
// layer names log a warning naming the animator's object and the name, and change nothing.
// Disabling the animator (or its object) freezes the pose; enabling it again restarts the
// controller from its default states with default parameters, unless keepAnimatorStateOnDisable.
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
ATELIER_ENUM(AnimatorUpdateMode)

struct AnimatorStateInfo {
  std::string name;       // empty: no state (no transition, bad layer)
  std::string layerName;
  float normalizedTime = 0;  // integer part: completed loops; keeps growing past 1 on a clamped state
  float length = 0;          // seconds of one pass at the state's speed
  float speed = 1;
  bool loop = false;

  // "Idle", or with its layer: "Base Layer.Idle".
  bool IsName(std::string_view stateName) const;
};

class Animator : public Component {
  ATELIER_OBJECT(Animator, Component)
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  AnimatorController* controller() const { return controller_.get(); }
  // A new controller starts from its default states (the values bound by the old one go back to rest).
  void SetController(AnimatorController* controller);
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  // ---- states. layer -1: the first layer holding the state.
  // Switches to the state (ending any cross-fade). normalizedTime kKeepTime: a state already
  // playing keeps its time, another starts at 0.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
  // Cross-fades from the current state over a fraction of its length; the destination starts at
  // normalizedTimeOffset (kKeepTime: 0). Towards the state already playing (with no offset given)
  // or already faded to, nothing happens.
  void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kKeepTime);
  // The same in seconds: the fade lasts `fixedTransitionDuration` s; the destination starts
  // `fixedTimeOffset` s in (kKeepTime: 0).
  void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer = -1,
                            float fixedTimeOffset = kKeepTime);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The destination of the cross-fade in progress (empty name when none).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(int layer, const std::string& stateName) const;

  int layerCount() const;
  // -1 when there is no such layer.
  int GetLayerIndex(const std::string& layerName) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // ---- parameters
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Bools and triggers.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Back to the default states at time 0, parameters to their defaults, every bound value to its
  // rest value; the hierarchy is bound again at the next evaluation (objects added meanwhile join).
  void Rebind();

  // Advances by deltaTime (before `speed`) and writes the pose: the engine calls it every frame.
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Runtime;
  Runtime* R() const;  // the running state machine, (re)built when the controller changed; null without one
  void Reset(Runtime& r) const;
  int ResolveLayer(Runtime& r, const std::string& stateName, int layer, int* state, const char* operation);
  int FindParameter(const std::string& name, int typeMask, const char* operation) const;
  void StartFade(int layer, int state, float seconds, float offset, bool fromCall);
  void Warn(const std::string& what) const;
  void Retire() const;

  Ref<AnimatorController> controller_;
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable_ = false;

  mutable std::unique_ptr<Runtime> rt_;
  mutable std::unique_ptr<Runtime> retired_;  // replaced while its pose was being written
  bool advancing_ = false;
  bool registered_ = false;
  bool wasEnabled_ = false;
};

}  // namespace engine
