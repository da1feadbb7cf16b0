#pragma once
// Tweens: values animated over time by the engine, once per frame in the tween phase (after delayed
// calls, before animators). A tween reads its start value when it begins (after its delay), then
// sets the value every frame along its ease until the end; loops restart it, play it back and
// forth or add the change again. Sequences place tweens and callbacks on one timeline.
//
//   Tween::Scale(button, 1.0f, 0.35f).From(0.8f).SetEase(Ease::OutBounce);
//   Tween::Fade(group, 1, 0.2f).SetDelay(0.5f).SetUpdate(true).OnComplete([this] { ... });
//   Sequence::Create().Append(Tween::LocalRotate(emoji, {0, 0, 10}, 0.2f)).AppendInterval(1).SetLoops(-1);
//
// A tween made during a frame begins in the next tween phase, and advances by the scaled frame
// time (or the unscaled one after SetUpdate(true)): a time scale of 0 freezes it. Handles are weak:
// once the tween has ended or was killed the handle is inactive and every call on it does nothing.
// A tween on an engine object (the shortcuts below, or SetTarget) stops by itself once the object
// is destroyed, without touching it and without callbacks (they would likely reach into the
// destroyed object). Callbacks may start and kill tweens, their own included.
//
// Sections: [options and control] [tweens] [sequences]
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Object;
class RectTransform;
class Transform;
struct AnimationCurve;

namespace detail {
struct TweenCore;
}

// Rotations from Euler angles: Fast takes the shortest way to the end orientation; FastBeyond360
// turns each angle literally (a turn to 720° spins twice).
enum class RotateMode { Fast, FastBeyond360 };
ATELIER_ENUM(RotateMode)

// ---------------------------------------------------------------- [options and control]

// What tweens and sequences share. Options return the handle so they chain; set them before the
// tween begins (the delay, ease and loops of a tween inside a sequence count when it is appended).
template <class Self>
class TweenHandle {
 public:
  using Callback = std::function<void()>;

  Self SetDelay(float seconds) const;
  Self SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;
  // The curve's keys from time 0 to its last key cover the tween's duration.
  Self SetEase(const AnimationCurve& curve) const;
  // count cycles in all (-1: endless).
  Self SetLoops(int count, LoopType type = LoopType::Restart) const;
  // The end value is an offset from the start value (rotations: a turn about the object's own axes).
  Self SetRelative(bool relative = true) const;
  // True: advances by unscaled time (keeps running while the game is paused by the time scale).
  Self SetUpdate(bool unscaledTime) const;
  // The object the tween belongs to: Tween::Kill(object) stops it, and it stops by itself once the
  // object is destroyed. The shortcuts set their transform or component.
  Self SetTarget(Object* target) const;
  Self SetId(std::string id) const;

  // OnStart: when it begins (after the delay, once). OnUpdate: every frame it moved.
  // OnStepComplete: at the end of each cycle. OnComplete: at the end. OnKill: when it goes away
  // (after the end, or killed); never when its target was destroyed.
  Self OnStart(Callback callback) const;
  Self OnUpdate(Callback callback) const;
  Self OnStepComplete(Callback callback) const;
  Self OnComplete(Callback callback) const;
  Self OnKill(Callback callback) const;

  void Pause() const;
  void Play() const;
  // Stops it where it is; with complete, first jumps to the end (OnComplete runs).
  void Kill(bool complete = false) const;
  // Jumps to the end (an endless loop: the end of the current cycle), then ends.
  void Complete() const;

  bool IsActive() const;
  // Active, not paused (nor its sequence) and not at its end.
  bool IsPlaying() const;
  // Seconds played, without the delay; includeLoops false: within the current cycle.
  float Elapsed(bool includeLoops = true) const;
  // Seconds of one cycle, or of all (infinite for endless loops).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  // Whether two handles name the same tween.
  template <class Other>
  bool operator==(const TweenHandle<Other>& other) const {
    return !core_.owner_before(other.core_) && !other.core_.owner_before(core_);
  }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  std::shared_ptr<detail::TweenCore> Lock() const { return core_.lock(); }
  Self Me() const { return static_cast<const Self&>(*this); }

  std::weak_ptr<detail::TweenCore> core_;

  template <class Other>
  friend class TweenHandle;
  friend class Tween;
  friend class Sequence;
};

// ---------------------------------------------------------------- [tweens]

class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;  // inactive

  // Any float, Vector2, Vector3, Color or Quaternion through a getter and a setter. Give it a
  // target (SetTarget) when they reach into an engine object.
  template <class Getter, class Setter, class End>
  static Tween To(Getter&& getter, Setter&& setter, End end, float duration);
  // A float from one value to another, handed to onValue every frame.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
  // Calls `callback` after `delay` seconds (its OnComplete); Complete() calls it at once.
  static Tween DelayedCall(float delay, Callback callback);

  // Transforms (the target is the transform).
  static Tween Move(Transform* transform, Vector3 end, float duration);
  static Tween LocalMove(Transform* transform, Vector3 end, float duration);
  static Tween Rotate(Transform* transform, Vector3 eulerEnd, float duration, RotateMode mode = RotateMode::Fast);
  static Tween Rotate(Transform* transform, Quaternion end, float duration);
  static Tween LocalRotate(Transform* transform, Vector3 eulerEnd, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform* transform, Quaternion end, float duration);
  static Tween Scale(Transform* transform, Vector3 end, float duration);  // local scale
  static Tween Scale(Transform* transform, float end, float duration);
  // Swings the local scale by `punch` and back, `vibrato` swings shrinking to nothing; elasticity
  // 0..1 is how far each swing goes back past the start. Linear unless told.
  static Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  // Shakes the local position around where it is, `vibrato` random offsets up to `strength`
  // (shrinking with fadeOut), back to the start at the end. Linear unless told.
  static Tween ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10, bool fadeOut = true);
  static Tween ShakePosition(Transform* transform, float duration, float strength = 1, int vibrato = 10, bool fadeOut = true);

  // UI (the target is the component).
  static Tween Fade(CanvasGroup* group, float end, float duration);
  static Tween Fade(Graphic* graphic, float end, float duration);  // the alpha of its colour
  static Tween ColorTo(Graphic* graphic, Color end, float duration);
  static Tween Fill(Image* image, float end, float duration);      // fillAmount
  static Tween AnchorPos(RectTransform* rect, Vector2 end, float duration);
  static Tween SizeDelta(RectTransform* rect, Vector2 end, float duration);

  // Starts from `value` instead of the current value; the value is set at once. A uniform float
  // suits scale tweens, Euler angles suit rotations.
  Tween From(float value) const;
  Tween From(Vector2 value) const;
  Tween From(Vector3 value) const;
  Tween From(Color value) const;
  Tween From(Quaternion value) const;

  // Every tween of the current engine (sequences included, tweens inside sequences not).
  using TweenHandle<Tween>::Kill;
  // Tweens whose target is `target`, or, for a game object, one of its components; returns how many.
  static int Kill(Object* target, bool complete = false);
  static int KillById(const std::string& id, bool complete = false);
  static int KillAll(bool complete = false);
  // Whether `target` has an active tween (matched as Kill matches), paused ones included.
  static bool IsTweening(Object* target);
  // Active tweens and sequences of the current engine.
  static int ActiveCount();

 private:
  explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenHandle<Tween>(std::move(core)) {}
  static Tween ToValue(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  static Tween ToValue(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
  static Tween ToValue(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
  static Tween ToValue(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  static Tween ToValue(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end, float duration);
  friend class Sequence;
  friend struct TweenFactory;
};

template <class Getter, class Setter, class End>
Tween Tween::To(Getter&& getter, Setter&& setter, End end, float duration) {
  using V = std::decay_t<std::invoke_result_t<Getter&>>;
  static_assert(std::is_same_v<V, float> || std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> ||
                    std::is_same_v<V, Color> || std::is_same_v<V, Quaternion>,
                "Tween::To animates float, Vector2, Vector3, Color or Quaternion values");
  return ToValue(std::function<V()>(std::forward<Getter>(getter)), std::function<void(V)>(std::forward<Setter>(setter)),
                 static_cast<V>(end), duration);
}

// ---------------------------------------------------------------- [sequences]

// Tweens and callbacks on one timeline. Build it completely in the frame it was created (it
// begins in the next tween phase); the tweens put in it belong to it: they play as it plays, and
// their own handles only read their state (control the sequence instead). Eases of sequences
// default to Linear; loops restart it or play it back and forth (Incremental acts as Restart).
class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() = default;  // inactive
  static Sequence Create();

  // At the end of the timeline.
  Sequence Append(const Tween& tween) const;
  // At the start of the last tween or callback added.
  Sequence Join(const Tween& tween) const;
  Sequence Insert(float atSeconds, const Tween& tween) const;
  Sequence AppendInterval(float seconds) const;
  // Moves everything already there later by `seconds`.
  Sequence PrependInterval(float seconds) const;
  Sequence AppendCallback(Callback callback) const;
  Sequence InsertCallback(float atSeconds, Callback callback) const;

  // The same tween as a Tween handle (nesting, lists of handles).
  operator Tween() const { return Tween(core_); }

 private:
  explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenHandle<Sequence>(std::move(core)) {}
  Sequence Place(double at, const Tween& tween, const char* what) const;
  Sequence PlaceCallback(double at, Callback callback, const char* what) const;
};

extern template class TweenHandle<Tween>;
extern template class TweenHandle<Sequence>;

}  // namespace engine
