#pragma once
// AnimationClip: curves over time (a data asset). Each curve is keyed by the path of the object it
// moves, relative to the animator's object ("" = that object, "Armature/Hips/Spine" below it), and
// a property of that object:
//   localPosition.x|y|z, localScale.x|y|z   the transform's local pose
//   localEulerAngles.x|y|z                  local rotation as Euler degrees (missing axes keep the rest pose)
//   localRotation.x|y|z|w                   local rotation as a quaternion
//   blendShape.NAME                         weight 0..100 of the shape NAME on the SkinnedMeshRenderer there
//   m_IsActive                              the object's active flag (on when the value is 0.5 or more)
//   Type.field[.x|y|z|w|r|g|b|a]            a float, int or bool field (or a member of a vector or colour
//                                           field) of the first component of that reflected type there,
//                                           written directly (for fields the component reads every frame)
// Animators sample the clips of their controller's states and write the values on the hierarchy.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

struct AnimationClipCurve {
  std::string path;
  std::string property;
  AnimationCurve curve;

  ATELIER_RECORD(AnimationClipCurve)
};

class AnimationClip : public Object {
  ATELIER_OBJECT(AnimationClip, Object)
 public:
  // Seconds. A clip authored without a length lasts up to its last key.
  float length() const;
  void SetLength(float seconds) { length_ = seconds; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  const std::vector<AnimationClipCurve>& curves() const { return curves_; }
  // Replaces the curve of the same path and property, or adds it. Animators bound to the clip bind
  // it again at their next evaluation.
  void SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);
  void ClearCurves();
  // Moves on with every change of the curves.
  unsigned version() const { return version_; }

 private:
  float length_ = 0;
  bool loop_ = false;
  std::vector<AnimationClipCurve> curves_;
  unsigned version_ = 0;
};

}  // namespace engine
