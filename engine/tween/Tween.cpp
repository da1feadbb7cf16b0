/*
 * Builds the tweens that animate values, punches, shakes and timers, and implements the handles
 * that set up, control and query them. A factory fills a core and passes it to
 * TweenFactory::Start, which adds it to the shared list and returns a handle with only a weak
 * pointer. Handle calls therefore lock the core first and do nothing, or give a neutral answer,
 * once it is gone. Value and offset cores fix their start in Startup and compute every value from
 * it in Apply, so they can be moved to any time in either direction.
 */
#include "engine/tween/Tween.h"

// Sections: [value tweens] [handles] [factories] [all tweens]

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/internal/TweenCore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ATELIER_REFLECT_ENUM(RotateMode) { e.Value("Fast", RotateMode::Fast).Value("FastBeyond360", RotateMode::FastBeyond360); }

using detail::TweenCore;

// ---------------------------------------------------------------- [value tweens]

namespace {

// How each value type moves: the change from start to end, a share of it added to a base, and a
// relative end.
template <class T>
struct ValueMath {
  static T Change(T start, T end) { return end - start; }
  static T Add(T base, T change, float share) { return base + change * share; }
  static T Relative(T start, T by) { return start + by; }
};

// Rotations combine by multiplication, where order matters: the change is applied on the right of
// the start throughout, so start * Change(start, end) gives end again. The slerp from identity is
// unclamped because the share can leave 0..1, with an overshooting ease or when Add is given a
// cycle count.
template <>
struct ValueMath<Quaternion> {
  static Quaternion Change(Quaternion start, Quaternion end) { return Quaternion::Inverse(start) * end; }
  static Quaternion Add(Quaternion base, Quaternion change, float share) {
    return base * Quaternion::SlerpUnclamped(Quaternion::identity(), change, share);
  }
  // Multiplies on the same side as Add, so the change computed from this end comes out as `by`
  // itself.
  static Quaternion Relative(Quaternion start, Quaternion by) { return start * by; }
};

// Share of a cycle played; a cycle without duration is all done once reached (cycle time -1:
// rewound to before its start).
float Progress(float duration, double cycleTime) {
  // The clamp turns the -1 of a rewound tween into 0 and keeps a time past the end at 1. A cycle
  // time of 0.5 in a duration of 2 gives 0.25.
  if (duration > 0) return static_cast<float>(std::clamp(cycleTime / duration, 0.0, 1.0));
  return cycleTime < 0 ? 0.0f : 1.0f;
}

// Animates one value of type T through a getter and a setter. Apply works from start, end and
// change alone and never reads the current value back, so nothing accumulates between steps.
template <class T>
struct ValueTween final : TweenCore {
  std::function<T()> get;
  std::function<void(T)> set;
  // The end as the caller gave it. Whether it is absolute or an offset is known only in Startup,
  // since SetRelative comes after construction.
  T endInput{};
  T start{}, end{}, change{};
  // Set once start holds a given value; Startup then leaves the getter alone.
  bool fromSet = false;
  bool uniformFloat = false;  // a scale: From(float) means the same on every axis
  bool eulerFrom = false;     // a rotation: From(Vector3) gives Euler angles

  void Startup() override {
    // The start has to be settled first, as a relative end is measured from it: a From value of 3
    // with a relative end of 5 ends at 8.
    if (!fromSet) start = get();
    end = relative ? ValueMath<T>::Relative(start, endInput) : endInput;
    change = ValueMath<T>::Change(start, end);
  }

  void Apply(int cycleIndex, double cycleTime, bool) override {
    float t = Progress(duration, cycleTime);
    // Odd cycles run the progress backward before easing, so the way back retraces the same curve:
    // 0.25 of cycle 1 is eased as 0.75.
    if (loopType == LoopType::Yoyo && (cycleIndex & 1)) t = 1.0f - t;
    float share = Eased(t);
    // An incremental loop shifts its base by one whole change per finished cycle. With start 0 and
    // change 10, cycle 2 begins at 20 and a share of 0.5 gives 25. That is also why `end`, which
    // holds for the first cycle only, is not set directly for this loop type.
    T base = loopType == LoopType::Incremental ? ValueMath<T>::Add(start, change, static_cast<float>(cycleIndex)) : start;
    // The ends are set exactly, not as start + change.
    if (loopType != LoopType::Incremental && share == 1.0f) set(end);
    else if (share == 0.0f) set(base);
    else set(ValueMath<T>::Add(base, change, share));
  }

  // Takes a start value given by the caller and returns false, changing nothing, when its type
  // does not fit. An exact match is tried first; then a scale may take one float and a rotation
  // may take Euler angles.
  bool SetFrom(const detail::FromValue& v) override {
    if (const T* exact = std::get_if<T>(&v)) {
      start = *exact;
    } else if constexpr (std::is_same_v<T, Vector3>) {
      const float* f = std::get_if<float>(&v);
      // Other Vector3 tweens refuse a float. For a scale, From(0.5) becomes (0.5, 0.5, 0.5).
      if (!uniformFloat || !f) return false;
      start = Vector3(*f, *f, *f);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
      const Vector3* e = std::get_if<Vector3>(&v);
      if (!eulerFrom || !e) return false;
      start = Quaternion::Euler(*e);
    } else {
      return false;
    }
    // Keeps Startup from replacing this start with the value it would read from the object.
    fromSet = true;
    set(start);  // shown at once, through the delay too
    return true;
  }
};

// Punches and shakes: an offset from the start value along the progress.
struct OffsetTween final : TweenCore {
  std::function<Vector3()> get;
  std::function<void(Vector3)> set;
  // Called only with a share strictly between 0 and 1; at or beyond the ends Apply writes the
  // start itself, so no rest of the offset stays behind.
  std::function<Vector3(float)> offset;
  Vector3 start;

  void Startup() override { start = get(); }
  void Apply(int cycleIndex, double cycleTime, bool) override {
    float t = Progress(duration, cycleTime);
    if (loopType == LoopType::Yoyo && (cycleIndex & 1)) t = 1.0f - t;
    float share = Eased(t);
    set(share >= 1.0f || share <= 0.0f ? start : start + offset(share));
  }
};

// A timer: delayed calls.
struct EmptyTween final : TweenCore {
  // There is nothing to move: the duration does the waiting and onComplete carries the call.
  void Apply(int, double, bool) override {}
};

// Small deterministic generator for shakes (the engine's generator belongs to the game).
struct ShakeRandom {
  // Must not be 0, since shifting and xoring 0 gives 0 again and every number would then be the
  // same.
  uint32_t s;
  // Mixes the state in place, then scales the whole 32-bit range to 0..1 and on to -1..1, so every
  // call changes what the next one returns.
  float Next() {  // -1..1
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / static_cast<float>(std::numeric_limits<uint32_t>::max()) * 2.0f - 1.0f;
  }
};

}  // namespace

// Builds handles from cores (the handles' constructors are private).
struct TweenFactory {
  // The last step of every factory. A negative duration becomes 0, which Progress treats as done
  // as soon as it is reached. Without a target the tween cannot be found by Kill(Object*) or
  // IsTweening until SetTarget is called.
  static Tween Start(std::shared_ptr<TweenCore> core, float duration, Object* target) {
    core->duration = std::max(0.0f, duration);
    if (target) core->SetTarget(target);
    // Taken before the core is moved into the list; afterwards `core` is empty and the handle
    // would point to nothing.
    std::weak_ptr<TweenCore> weak = core;
    detail::Tweens().Add(std::move(core));
    return Tween(std::move(weak));
  }

  template <class T>
  static Tween Value(std::function<T()> get, std::function<void(T)> set, T end, float duration, Object* target) {
    auto core = std::make_shared<ValueTween<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->endInput = end;
    return Start(std::move(core), duration, target);
  }

  // Factories return this for a null object, so a chain of settings on the result still compiles
  // and runs without a core to act on.
  static Tween Missing(const char* what) {
    Log::Error(std::string("Tween::") + what + " was given no object: nothing to animate");
    return Tween();
  }
};

// ---------------------------------------------------------------- [handles]

template <class Self>
Self TweenHandle<Self>::SetDelay(float seconds) const {
  // Like the other settings, this does nothing once the core is gone and returns the handle for
  // chaining. Set delays and loops before placing a tween in a sequence: Place measures the full
  // length once, at that moment.
  if (auto c = Lock()) c->delay = std::max(0.0f, seconds);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetEase(Ease ease, float overshoot) const {
  if (auto c = Lock()) {
    c->ease = ease;
    c->overshoot = overshoot;
    // Drops the curve of an earlier SetEase, so the latest call decides.
    c->curve.reset();
  }
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetEase(const AnimationCurve& curve) const {
  // The core keeps its own copy, so the caller's curve may change or go away afterwards.
  if (auto c = Lock()) c->curve = std::make_unique<AnimationCurve>(curve);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetLoops(int count, LoopType type) const {
  if (auto c = Lock()) {
    // Any negative count means endless and is stored as -1; 0 is raised to 1, as a tween plays at
    // least once.
    c->loops = count < 0 ? -1 : std::max(1, count);
    c->loopType = type;
  }
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetRelative(bool relative) const {
  // A value tween reads this in Startup, so a change after that has no effect on its end.
  if (auto c = Lock()) c->relative = relative;
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetUpdate(bool unscaledTime) const {
  if (auto c = Lock()) c->unscaled = unscaledTime;
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetTarget(Object* target) const {
  // The target is what Kill(Object*) and IsTweening look for, so this also makes a ToValue tween
  // findable by object.
  if (auto c = Lock()) c->SetTarget(target);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetId(std::string id) const {
  if (auto c = Lock()) c->id = std::move(id);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::OnStart(Callback callback) const {
  // Each event holds one callback: setting it again replaces the earlier one.
  if (auto c = Lock()) c->onStart = std::move(callback);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::OnUpdate(Callback callback) const {
  if (auto c = Lock()) c->onUpdate = std::move(callback);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::OnStepComplete(Callback callback) const {
  if (auto c = Lock()) c->onStepComplete = std::move(callback);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::OnComplete(Callback callback) const {
  if (auto c = Lock()) c->onComplete = std::move(callback);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::OnKill(Callback callback) const {
  if (auto c = Lock()) c->onKill = std::move(callback);
  return Me();
}

namespace {
// Control belongs to the outermost sequence; a nested tween's handle only reads.
bool Controllable(const TweenCore& c, const char* what) {
  if (!c.parent) return true;
  Log::Warning(std::string("Tween ") + what + " ignored: the tween is part of a sequence; control the sequence instead");
  return false;
}
}  // namespace

template <class Self>
void TweenHandle<Self>::Pause() const {
  if (auto c = Lock(); c && Controllable(*c, "Pause")) c->paused = true;
}

template <class Self>
void TweenHandle<Self>::Play() const {
  if (auto c = Lock(); c && Controllable(*c, "Play")) c->paused = false;
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
  // The shared pointer held here keeps the core alive while completing and killing it, even if the
  // list lets go of it meanwhile.
  auto c = Lock();
  // The killed test comes before Controllable, so a nested tween that has already ended logs no
  // warning.
  if (!c || c->killed || !Controllable(*c, "Kill")) return;
  // Completing has to come first, while the tween is still alive to be moved to its end.
  if (complete) detail::CompleteTween(*c);
  detail::KillTween(*c, true);
}

template <class Self>
void TweenHandle<Self>::Complete() const {
  auto c = Lock();
  if (!c || c->killed || !Controllable(*c, "Complete")) return;
  detail::CompleteTween(*c);
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
  auto c = Lock();
  return c && !c->killed;
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
  auto c = Lock();
  if (!c || c->killed || c->complete) return false;
  // A nested tween stands still when any sequence around it is paused, so the whole chain of
  // parents is checked. A tween waiting out its delay still counts as playing.
  for (const TweenCore* p = c.get(); p; p = p->parent)
    if (p->paused) return false;
  return true;
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
  auto c = Lock();
  if (!c) return 0;
  // The position includes the delay, so it is taken off and the time stays 0 until the delay has
  // passed. With delay 1, duration 2, 3 loops and position 4.5 this is 3.5; without loops, cycle 1
  // takes off another 2 and leaves 1.5.
  double t = std::clamp(c->position - c->delay, 0.0, c->FullDuration() - c->delay);
  if (!includeLoops) t = std::clamp(t - static_cast<double>(c->duration) * c->cycle, 0.0, static_cast<double>(c->duration));
  return static_cast<float>(t);
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
  auto c = Lock();
  if (!c) return 0;
  if (!includeLoops) return c->duration;
  // The delay is not part of this length: duration 2 with 3 loops gives 6, however long the delay.
  return c->Endless() ? std::numeric_limits<float>::infinity() : c->duration * static_cast<float>(c->loops);
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
  auto c = Lock();
  if (!c) return 0;
  // The index of the current cycle counts from 0, so it equals the number of cycles finished
  // before it.
  return c->complete ? c->loops : c->cycle;
}

// The member templates are defined in this source file, so both handle types are instantiated here
// for other files to link against. A further handle type would need its own line.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// ---------------------------------------------------------------- [factories]

Tween Tween::ToValue(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  // No target is given, so whatever the two functions capture has to outlive the tween or the
  // tween has to be killed first.
  return TweenFactory::Value(std::move(get), std::move(set), end, duration, nullptr);
}
Tween Tween::ToValue(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
  return TweenFactory::Value(std::move(get), std::move(set), end, duration, nullptr);
}
Tween Tween::ToValue(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
  return TweenFactory::Value(std::move(get), std::move(set), end, duration, nullptr);
}
Tween Tween::ToValue(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return TweenFactory::Value(std::move(get), std::move(set), end, duration, nullptr);
}
Tween Tween::ToValue(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end, float duration) {
  return TweenFactory::Value(std::move(get), std::move(set), end, duration, nullptr);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  auto core = std::make_shared<ValueTween<float>>();
  core->get = [from] { return from; };
  core->set = std::move(onValue);
  core->start = from;
  // With the start already known, Startup never calls the getter. Unlike From, this does not call
  // onValue at once.
  core->fromSet = true;
  core->endInput = to;
  return TweenFactory::Start(std::move(core), duration, nullptr);
}

// The delay becomes the duration of an empty tween. The call sits in onComplete, so using
// OnComplete on the returned handle replaces it.
Tween Tween::DelayedCall(float delay, Callback callback) {
  auto core = std::make_shared<EmptyTween>();
  core->ease = Ease::Linear;
  core->onComplete = std::move(callback);
  return TweenFactory::Start(std::move(core), delay, nullptr);
}

Tween Tween::Move(Transform* t, Vector3 end, float duration) {
  if (!t) return TweenFactory::Missing("Move");
  // The type is written out because T cannot be deduced from lambdas. The transform is both
  // captured and passed as the target, which ties the tween to the object its functions use.
  return TweenFactory::Value<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end,
                                      duration, t);
}

Tween Tween::LocalMove(Transform* t, Vector3 end, float duration) {
  if (!t) return TweenFactory::Missing("LocalMove");
  return TweenFactory::Value<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                                      end, duration, t);
}

namespace {
// FastBeyond360 animates the three angles as plain numbers, so going from 0 to 720 makes two full
// turns. The other mode goes through quaternions, where 720 degrees is the same orientation as 0
// and whole turns are lost. Both callers have already ruled out a null transform.
Tween MakeRotation(Transform* t, Vector3 euler, float duration, RotateMode mode, bool local) {
  if (mode == RotateMode::FastBeyond360) {
    if (local)
      return TweenFactory::Value<Vector3>([t] { return t->localEulerAngles(); },
                                          [t](Vector3 v) { t->SetLocalEulerAngles(v); }, euler, duration, t);
    return TweenFactory::Value<Vector3>([t] { return t->eulerAngles(); }, [t](Vector3 v) { t->SetEulerAngles(v); },
                                        euler, duration, t);
  }
  Tween tween = local ? Tween::LocalRotate(t, Quaternion::Euler(euler), duration)
                      : Tween::Rotate(t, Quaternion::Euler(euler), duration);
  return tween;
}
}  // namespace

Tween Tween::Rotate(Transform* t, Vector3 eulerEnd, float duration, RotateMode mode) {
  if (!t) return TweenFactory::Missing("Rotate");
  return MakeRotation(t, eulerEnd, duration, mode, false);
}

Tween Tween::Rotate(Transform* t, Quaternion end, float duration) {
  if (!t) return TweenFactory::Missing("Rotate");
  Tween tween = TweenFactory::Value<Quaternion>([t] { return t->rotation(); },
                                                [t](Quaternion q) { t->SetRotation(q); }, end, duration, t);
  // The cast holds because Value<Quaternion> has just built exactly this type. The flag lets From
  // take Euler angles although the tween animates a quaternion.
  static_cast<ValueTween<Quaternion>&>(*tween.Lock()).eulerFrom = true;
  return tween;
}

Tween Tween::LocalRotate(Transform* t, Vector3 eulerEnd, float duration, RotateMode mode) {
  if (!t) return TweenFactory::Missing("LocalRotate");
  return MakeRotation(t, eulerEnd, duration, mode, true);
}

Tween Tween::LocalRotate(Transform* t, Quaternion end, float duration) {
  if (!t) return TweenFactory::Missing("LocalRotate");
  Tween tween = TweenFactory::Value<Quaternion>([t] { return t->localRotation(); },
                                                [t](Quaternion q) { t->SetLocalRotation(q); }, end, duration, t);
  static_cast<ValueTween<Quaternion>&>(*tween.Lock()).eulerFrom = true;
  return tween;
}

Tween Tween::Scale(Transform* t, Vector3 end, float duration) {
  if (!t) return TweenFactory::Missing("Scale");
  Tween tween = TweenFactory::Value<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                                             end, duration, t);
  // Only scale tweens get this flag, which is what lets From(float) work on them and not on
  // positions.
  static_cast<ValueTween<Vector3>&>(*tween.Lock()).uniformFloat = true;
  return tween;
}

Tween Tween::Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

Tween Tween::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!t) return TweenFactory::Missing("PunchScale");
  auto core = std::make_shared<OffsetTween>();
  // Replaces the default ease, so p in the offset below is the plain share of time.
  core->ease = Ease::Linear;
  core->get = [t] { return t->localScale(); };
  core->set = [t](Vector3 v) { t->SetLocalScale(v); };
  float swings = static_cast<float>(std::max(1, vibrato));
  float back = std::clamp(elasticity, 0.0f, 1.0f);
  // Swings like a sine with `swings` half waves, fading evenly to nothing. The negative half waves
  // are scaled by the elasticity, so 0 never goes below the start. With 2 swings and elasticity
  // 0.5, p = 0.25 gives 0.75 of the punch and p = 0.75 gives -0.125.
  core->offset = [punch, swings, back](float p) {
    float s = std::sin(p * swings * Mathf::PI);
    if (s < 0) s *= back;
    return punch * (s * (1.0f - p));
  };
  return TweenFactory::Start(std::move(core), duration, t);
}

Tween Tween::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, bool fadeOut) {
  if (!t) return TweenFactory::Missing("ShakePosition");
  auto core = std::make_shared<OffsetTween>();
  core->ease = Ease::Linear;
  core->get = [t] { return t->localPosition(); };
  core->set = [t](Vector3 v) { t->SetLocalPosition(v); };
  // Offsets at evenly spaced points from the start (none) to the end (none again).
  int n = std::max(2, vibrato + 1);
  // One more point than there are segments. The loop fills only 1 to n - 1, leaving the first and
  // last without offset: a vibrato of 10 gives 11 segments, 12 points and 10 random offsets.
  std::vector<Vector3> points(static_cast<size_t>(n) + 1);
  // The serial sets the seed, so shakes with different serials differ. The added 1 keeps a serial
  // of 0 from giving the zero state ShakeRandom must not have.
  ShakeRandom random{detail::Tweens().NextSerial() * 2654435761u + 1u};
  for (int i = 1; i < n; ++i) {
    Vector3 d;
    // Draws again while the vector is too short to give a reliable direction, at most 8 times so
    // the loop is bounded.
    for (int tries = 0; tries < 8 && d.sqrMagnitude() < 1e-4f; ++tries) d = Vector3(random.Next(), random.Next(), random.Next());
    d = d.normalized();
    // Fades by position along the shake: with n = 4 the points get 0.75, 0.5 and 0.25 of the
    // strength.
    float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    points[static_cast<size_t>(i)] = Vector3::Scale(d, strength) * fade;
  }
  core->offset = [points = std::move(points), n](float p) {
    float x = p * static_cast<float>(n);
    // The clamp keeps i + 1 inside the points even if x reaches n. With n = 11, p = 0.3 gives x =
    // 3.3, which lies 0.3 of the way from point 3 to point 4.
    int i = std::clamp(static_cast<int>(x), 0, n - 1);
    return Vector3::LerpUnclamped(points[static_cast<size_t>(i)], points[static_cast<size_t>(i) + 1], x - static_cast<float>(i));
  };
  return TweenFactory::Start(std::move(core), duration, t);
}

Tween Tween::ShakePosition(Transform* t, float duration, float strength, int vibrato, bool fadeOut) {
  return ShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, fadeOut);
}

Tween Tween::Fade(CanvasGroup* group, float end, float duration) {
  if (!group) return TweenFactory::Missing("Fade");
  return TweenFactory::Value<float>([group] { return group->alpha(); }, [group](float v) { group->SetAlpha(v); }, end,
                                    duration, group);
}

Tween Tween::Fade(Graphic* graphic, float end, float duration) {
  if (!graphic) return TweenFactory::Missing("Fade");
  return TweenFactory::Value<float>([graphic] { return graphic->color().a; },
                                    [graphic](float v) {
                                      // Reads the colour anew at every step and changes only the
                                      // alpha, so red, green and blue set by other code meanwhile
                                      // are kept.
                                      Color c = graphic->color();
                                      c.a = v;
                                      graphic->SetColor(c);
                                    },
                                    end, duration, graphic);
}

Tween Tween::ColorTo(Graphic* graphic, Color end, float duration) {
  if (!graphic) return TweenFactory::Missing("ColorTo");
  // Writes all four channels, so a Fade on the same graphic at the same time would compete with it
  // for the alpha.
  return TweenFactory::Value<Color>([graphic] { return graphic->color(); }, [graphic](Color c) { graphic->SetColor(c); },
                                    end, duration, graphic);
}

Tween Tween::Fill(Image* image, float end, float duration) {
  if (!image) return TweenFactory::Missing("Fill");
  return TweenFactory::Value<float>([image] { return image->fillAmount(); },
                                    [image](float v) { image->SetFillAmount(v); }, end, duration, image);
}

Tween Tween::AnchorPos(RectTransform* rect, Vector2 end, float duration) {
  if (!rect) return TweenFactory::Missing("AnchorPos");
  // The getter runs in Startup, not here, so a tween placed later in a sequence starts from where
  // the earlier ones left the rect.
  return TweenFactory::Value<Vector2>([rect] { return rect->anchoredPosition(); },
                                      [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, end, duration, rect);
}

Tween Tween::SizeDelta(RectTransform* rect, Vector2 end, float duration) {
  if (!rect) return TweenFactory::Missing("SizeDelta");
  return TweenFactory::Value<Vector2>([rect] { return rect->sizeDelta(); }, [rect](Vector2 v) { rect->SetSizeDelta(v); },
                                      end, duration, rect);
}

namespace {
// Passes the value to the core's SetFrom, but only before the tween begins, as Startup has fixed
// the change by then. The tween comes back unchanged in every refused case.
Tween ApplyFrom(const Tween& tween, const std::shared_ptr<TweenCore>& c, const detail::FromValue& value) {
  if (!c || c->killed) return tween;
  if (c->started) {
    Log::Warning("Tween From ignored: the tween has already begun");
    return tween;
  }
  // SetFrom writes to the object at once, so the target has to be checked before it.
  if (c->TargetGone()) return tween;
  // Starts as true so that a guarded call that ends without an answer is not reported as a type
  // mismatch.
  bool taken = true;
  GuardTween(*c, "From", [&] { taken = c->SetFrom(value); });
  if (!taken) Log::Error("Tween From ignored: the value's type does not match what the tween animates");
  return tween;
}
}  // namespace

Tween Tween::From(float value) const { return ApplyFrom(*this, Lock(), value); }
Tween Tween::From(Vector2 value) const { return ApplyFrom(*this, Lock(), value); }
Tween Tween::From(Vector3 value) const { return ApplyFrom(*this, Lock(), value); }
Tween Tween::From(Color value) const { return ApplyFrom(*this, Lock(), value); }
Tween Tween::From(Quaternion value) const { return ApplyFrom(*this, Lock(), value); }

// ---------------------------------------------------------------- [all tweens]

namespace {
// Collects the matches, then ends each, completing it first if asked. Tweens started by callbacks
// along the way are not in the list and keep running.
int KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete) {
  // Matches first: completing one may start or kill others.
  std::vector<std::shared_ptr<TweenCore>> found;
  for (auto& c : detail::Tweens().Live())
    if (match(*c)) found.push_back(std::move(c));
  for (auto& c : found) {
    if (complete) detail::CompleteTween(*c);
    detail::KillTween(*c, true);
  }
  // Counts the matches, including any that ended through another one's callback before their turn.
  return static_cast<int>(found.size());
}

bool TargetIs(const TweenCore& c, const Object* target) {
  // A tween whose target is gone matches nothing; its stored pointers are not compared, since a
  // new object could have the same address.
  if (!target || !c.hasTarget || !c.target) return false;
  return c.targetKey == target || c.targetOwner == target;
}
}  // namespace

int Tween::Kill(Object* target, bool complete) {
  if (!target) return 0;
  return KillWhere([target](const TweenCore& c) { return TargetIs(c, target); }, complete);
}

int Tween::KillById(const std::string& id, bool complete) {
  // Holding the id by reference is enough: all matching is done before the first callback can run.
  return KillWhere([&id](const TweenCore& c) { return c.id == id; }, complete);
}

int Tween::KillAll(bool complete) {
  return KillWhere([](const TweenCore&) { return true; }, complete);
}

bool Tween::IsTweening(Object* target) {
  // Paused and waiting tweens count too, and a null target matches none.
  for (const auto& c : detail::Tweens().Live())
    if (TargetIs(*c, target)) return true;
  return false;
}

int Tween::ActiveCount() { return detail::Tweens().LiveCount(); }

}  // namespace engine
