#pragma once
// AnimationCurve: a value over time drawn through designer-authored keys. Between two keys the
// curve is a cubic Hermite segment shaped by the out tangent of the first and the in tangent of the
// second (value per second); weighted keys bend the segment as a Bézier whose handles reach a
// fraction (the weight) of the segment's duration. An infinite tangent holds the first value up to
// the next key (a step). Outside the keys the wrap modes clamp, loop or ping-pong.
//
// Reflected as a record (engine/core/MathReflection.h), so scenes and data assets hold curves:
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, …], "preWrapMode": "Clamp", …}
#include <vector>

namespace engine {

enum class WeightedMode { None, In, Out, Both };

enum class CurveWrapMode { Clamp, Loop, PingPong };

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  float inWeight = 1.0f / 3.0f;
  float outWeight = 1.0f / 3.0f;
  WeightedMode weightedMode = WeightedMode::None;

  Keyframe() = default;
  Keyframe(float t, float v) : time(t), value(v) {}
  Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
  Keyframe(float t, float v, float in, float out, float inW, float outW)
      : time(t), value(v), inTangent(in), outTangent(out), inWeight(inW), outWeight(outW), weightedMode(WeightedMode::Both) {}

};

struct AnimationCurve {
  std::vector<Keyframe> keys;  // by time
  CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
  CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

  // 0 without keys; the key's value with one.
  float Evaluate(float time) const;

  // Inserts by time and returns the index; a key at the same time as an existing one is refused (-1).
  int AddKey(const Keyframe& key);
  // With smooth tangents: the slope between the neighbours (flat at the ends).
  int AddKey(float time, float value);
  // Replaces key `index` (kept in time order); returns its new index, or -1 when out of range.
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);
  int length() const { return static_cast<int>(keys.size()); }
  // Sets both tangents of key `index` to the slope between its neighbours.
  void SmoothTangents(int index);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

};

}  // namespace engine
