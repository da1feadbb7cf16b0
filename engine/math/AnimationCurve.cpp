/*
 * Evaluates a curve through keyframes and edits its key list. Evaluate makes sure the keys are in
 * time order, wraps a time outside their range, finds the two keys around it and lets Segment
 * interpolate between them. The editing methods search `keys` by time and so expect it to be
 * sorted already. They return the index where a key ended up, which can differ from the one passed
 * in.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// The out weight shapes the segment after a key and the in weight the segment before it, so
// Segment asks for a's out side and b's in side.
bool HasOutWeight(const Keyframe& k) { return k.weightedMode == WeightedMode::Out || k.weightedMode == WeightedMode::Both; }
bool HasInWeight(const Keyframe& k) { return k.weightedMode == WeightedMode::In || k.weightedMode == WeightedMode::Both; }

float Bezier(float p0, float p1, float p2, float p3, float u) {
  float v = 1 - u;
  return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

float Segment(const Keyframe& a, const Keyframe& b, float time) {
  float dt = b.time - a.time;
  if (dt <= 0) return a.value;
  // An infinite tangent on either side makes a step: a's value holds until b's time is reached.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float s = (time - a.time) / dt;
  bool weighted = HasOutWeight(a) || HasInWeight(b);
  if (!weighted) {
    float s2 = s * s, s3 = s2 * s;
    // Tangents are value per unit of time, while the cubic runs over s from 0 to 1, so they are
    // scaled by dt. From (0, 0) to (2, 1) with slopes 0.5, both become 1 and s = 0.5 gives 0.5.
    float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
  }
  // Bézier in normalised time: handles at w0 and 1 - w1 of the segment.
  float w0 = HasOutWeight(a) ? Mathf::Clamp01(a.outWeight) : 1.0f / 3.0f;
  float w1 = HasInWeight(b) ? Mathf::Clamp01(b.inWeight) : 1.0f / 3.0f;
  float x1 = w0, x2 = 1 - w1;
  float y0 = a.value, y1 = a.value + w0 * dt * a.outTangent, y2 = b.value - w1 * dt * b.inTangent, y3 = b.value;
  // x(u) is monotonic for handles inside the segment: Newton steps, kept inside a bisection bracket.
  float lo = 0, hi = 1, u = s;
  // Finds the u whose x equals s, as a weighted curve does not move evenly through time. With both
  // weights at 1/3, x(u) is u and the first guess already fits.
  for (int i = 0; i < 32; ++i) {
    float x = Bezier(0, x1, x2, 1, u) - s;
    if (std::fabs(x) < 1e-6f) break;
    if (x > 0) hi = u;
    else lo = u;
    float v = 1 - u;
    float dx = 3 * v * v * x1 + 6 * v * u * (x2 - x1) + 3 * u * u * (1 - x2);
    // On a nearly flat slope the -1 falls outside the bracket, which forces the bisection step
    // below instead of a division by almost zero.
    float next = dx > 1e-6f ? u - x / dx : -1;
    u = (next > lo && next < hi) ? next : (lo + hi) * 0.5f;
  }
  return Bezier(y0, y1, y2, y3, u);
}

float Wrap(float time, float start, float end, CurveWrapMode mode) {
  float len = end - start;
  // Keys that all share one time leave no range to repeat.
  if (len <= 0) return start;
  switch (mode) {
    case CurveWrapMode::Clamp: return Mathf::Clamp(time, start, end);
    case CurveWrapMode::Loop: return start + Mathf::Repeat(time - start, len);
    case CurveWrapMode::PingPong: return start + Mathf::PingPong(time - start, len);
  }
  return time;
}

float EvaluateSorted(const std::vector<Keyframe>& keys, CurveWrapMode pre, CurveWrapMode post, float time) {
  if (keys.empty()) return 0;
  if (keys.size() == 1) return keys[0].value;
  float start = keys.front().time, end = keys.back().time;
  // A time exactly on the last key is not wrapped, so even a looping curve returns its last value
  // there.
  if (time < start) time = Wrap(time, start, end, pre);
  else if (time > end) time = Wrap(time, start, end, post);
  if (time <= start) return keys.front().value;
  if (time >= end) return keys.back().value;
  // The first key strictly later than `time`. As time now lies between the first and last key,
  // both this key and the one before it exist.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  return Segment(a, b, time);
}

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (std::is_sorted(keys.begin(), keys.end(), ByTime)) return EvaluateSorted(keys, preWrapMode, postWrapMode, time);
  std::vector<Keyframe> sorted = keys;  // hand-authored out of order: evaluate as if sorted
  // Sorts a copy, so `keys` keeps its order and each call on an unsorted curve pays for the sort.
  // The stable sort keeps keys of equal time in their listed order.
  std::stable_sort(sorted.begin(), sorted.end(), ByTime);
  return EvaluateSorted(sorted, preWrapMode, postWrapMode, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // Only an exactly equal time counts as a duplicate; the existing key stays and -1 is returned.
  for (const Keyframe& k : keys)
    if (k.time == key.time) return -1;
  auto it = std::upper_bound(keys.begin(), keys.end(), key, ByTime);
  it = keys.insert(it, key);
  return static_cast<int>(it - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  int index = AddKey(Keyframe(time, value));
  // Only the new key is smoothed; its neighbours keep the tangents they had.
  if (index >= 0) SmoothTangents(index);
  return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  // Erasing first makes the returned index count without the old key: with times 0, 1 and 2,
  // moving index 0 to 1.5 returns 1. Unlike AddKey, an equal time is accepted and the moved key
  // goes after it.
  keys.erase(keys.begin() + index);
  auto it = std::upper_bound(keys.begin(), keys.end(), key, ByTime);
  it = keys.insert(it, key);
  return static_cast<int>(it - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < length()) keys.erase(keys.begin() + index);
}

void AnimationCurve::SmoothTangents(int index) {
  if (index < 0 || index >= length()) return;
  Keyframe& k = keys[static_cast<size_t>(index)];
  // End keys lack a neighbour on one side and are made flat.
  if (index == 0 || index == length() - 1) {
    k.inTangent = k.outTangent = 0;
    return;
  }
  const Keyframe& prev = keys[static_cast<size_t>(index - 1)];
  const Keyframe& next = keys[static_cast<size_t>(index + 1)];
  // The slope runs from neighbour to neighbour and ignores the key's own value: between (0, 0) and
  // (3, 6) it is 2.
  float slope = next.time != prev.time ? (next.value - prev.value) / (next.time - prev.time) : 0;
  k.inTangent = k.outTangent = slope;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the curve becomes a single key holding the end value.
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
  // The easing comes entirely from the tangents that the two-argument Keyframe sets; no slope is
  // computed here.
  return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

}  // namespace engine
