#pragma once
// The mannequin's skeleton, shared by every skinned file (body, heads, hair, eyes, garments,
// accessories): the same joints in the same order with the same rest pose, so a renderer can bind
// any of them to the body's bones by name. Joints carry no rotation at rest; the inverse bind
// matrices are pure translations.
#include <string>
#include <vector>

#include "tools/contentgen/Geometry.h"
#include "tools/contentgen/MeshBuilder.h"

namespace contentgen {

enum JointId {
  kHips, kSpine, kChest, kNeck, kHead,
  kUpperArmL, kLowerArmL, kHandL, kUpperArmR, kLowerArmR, kHandR,
  kUpperLegL, kLowerLegL, kFootL, kUpperLegR, kLowerLegR, kFootR,
  kJointCount
};

struct Joint {
  std::string name;
  int parent;
  Vec3 pos;       // rest position in model space
  Vec3 segA, segB;  // the stretch of body the joint moves (for skin weights)
  int side;       // -1 left (-x), +1 right (+x), 0 centre
};

const std::vector<Joint>& Joints();

// Smooth weights for a point of the skin whose nearest primitive belongs to `joint`: that joint,
// its parent and its children share the point by their distance (four at most, summing to 1).
SkinWeights BlendWeights(Vec3 p, int joint);

// The ankle pivot of the heel pose ("Feets"): the foot turns toes-down by this angle.
constexpr float kFeetAngleDeg = 42.0f;
// p turned with the foot of that side (side -1 left, +1 right) by `amount` of the heel pose.
Vec3 FeetPose(Vec3 p, int side, float amount);

}  // namespace contentgen
