/*
 * Holds the rest pose as one table, indexed by JointId, and answers questions from it. Joints
 * builds the table once, on the first call; BlendWeights uses its segments and parent links to
 * share a skin point among neighbouring joints, and FeetPose uses the ankle positions as pivots.
 * Changing a position here therefore shifts both skinning and the heel pose.
 */
#include "tools/contentgen/Skeleton.h"

#include <algorithm>

namespace contentgen {

namespace {

std::vector<Joint> MakeJoints() {
  std::vector<Joint> j(kJointCount);
  j[kHips] = {"Hips", -1, {0, 0.95f, 0}, {0, 0.84f, 0.01f}, {0, 1.0f, 0}, 0};
  j[kSpine] = {"Spine", kHips, {0, 1.05f, 0}, {0, 1.0f, 0}, {0, 1.16f, 0}, 0};
  j[kChest] = {"Chest", kSpine, {0, 1.22f, 0}, {0, 1.16f, 0}, {0, 1.38f, 0}, 0};
  j[kNeck] = {"Neck", kChest, {0, 1.42f, 0.005f}, {0, 1.42f, 0.005f}, {0, 1.5f, 0.0f}, 0};
  j[kHead] = {"Head", kNeck, {0, 1.51f, 0.0f}, {0, 1.54f, -0.01f}, {0, 1.68f, 0}, 0};
  for (int s = 0; s < 2; ++s) {
    const float sx = s == 0 ? -1.0f : 1.0f;
    const int side = s == 0 ? -1 : 1;
    const std::string suffix = s == 0 ? ".L" : ".R";
    // Arms hang 25 degrees out from the body; the forearm bends slightly forwards.
    Vec3 shoulder{0.175f * sx, 1.385f, 0.005f};
    Vec3 upperDir = Normalize(Vec3{0.4226f * sx, -0.9063f, 0});
    Vec3 elbow = shoulder + upperDir * 0.28f;
    Vec3 foreDir = Normalize(Vec3{0.40f * sx, -0.905f, -0.12f});
    Vec3 wrist = elbow + foreDir * 0.245f;
    Vec3 handTip = wrist + Normalize(Vec3{0.36f * sx, -0.93f, -0.06f}) * 0.17f;
    // The + 1 and + 2 below rely on JointId listing upper arm, lower arm and hand in a row for
    // each side; the legs do the same.
    const int ua = s == 0 ? kUpperArmL : kUpperArmR;
    j[ua] = {"UpperArm" + suffix, kChest, shoulder, shoulder, elbow, side};
    j[ua + 1] = {"LowerArm" + suffix, ua, elbow, elbow, wrist, side};
    j[ua + 2] = {"Hand" + suffix, ua + 1, wrist, wrist, handTip, side};
    Vec3 hip{0.09f * sx, 0.89f, 0.0f};
    Vec3 knee{0.088f * sx, 0.49f, 0.0f};
    Vec3 ankle{0.085f * sx, 0.085f, 0.02f};
    Vec3 toe{0.085f * sx, 0.03f, -0.13f};
    const int ul = s == 0 ? kUpperLegL : kUpperLegR;
    j[ul] = {"UpperLeg" + suffix, kHips, hip, hip, knee, side};
    j[ul + 1] = {"LowerLeg" + suffix, ul, knee, knee, ankle, side};
    j[ul + 2] = {"Foot" + suffix, ul + 1, ankle, ankle, toe, side};
  }
  return j;
}

}  // namespace

const std::vector<Joint>& Joints() {
  static const std::vector<Joint> joints = MakeJoints();
  return joints;
}

SkinWeights BlendWeights(Vec3 p, int joint) {
  const std::vector<Joint>& js = Joints();
  // Within 0.02 of the middle both sides may contribute, which keeps the seam smooth. Farther out
  // the opposite side is barred, so a hip point at x = 0.05 gets no pull from the left leg.
  const int side = p.x < -0.02f ? -1 : (p.x > 0.02f ? 1 : 0);
  std::vector<std::pair<float, int>> cand;
  for (int i = 0; i < kJointCount; ++i) {
    bool related = i == joint || js[joint].parent == i || js[i].parent == joint;
    if (!related) continue;
    if (side != 0 && js[i].side == -side) continue;
    float d = SegmentDistance(p, js[i].segA, js[i].segB);
    // The 0.0004 keeps the weight finite on the segment itself. At a distance of 0.02 the weight
    // has fallen to a quarter of that peak.
    float w = 1.0f / ((d * d + 0.0004f) * (d * d + 0.0004f));
    cand.push_back({w, i});
  }
  // Ties go to the lower joint index, so the result doesn't depend on how the sort treats equals.
  std::sort(cand.begin(), cand.end(), [](auto& a, auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
  // The chest can gather five near the middle: itself, the spine, the neck and both upper arms.
  if (cand.size() > 4) cand.resize(4);
  float total = 0;
  for (auto& c : cand) total += c.first;
  // Tiny shares are dropped, then the rest renormalised.
  std::vector<std::pair<float, int>> kept;
  for (auto& c : cand)
    if (c.first / total >= 0.02f) kept.push_back(c);
  // Shares of 0.70, 0.29 and 0.01 become about 0.707 and 0.293.
  total = 0;
  for (auto& c : kept) total += c.first;
  SkinWeights w;
  for (size_t i = 0; i < kept.size(); ++i) {
    w.joint[i] = kept[i].second;
    w.weight[i] = kept[i].first / total;
  }
  return w;
}

// The amount scales the angle, so 0.5 turns by 21 degrees. Whether p belongs to the foot is not
// checked, and a side of 0 takes the right ankle.
Vec3 FeetPose(Vec3 p, int side, float amount) {
  const Joint& foot = Joints()[side < 0 ? kFootL : kFootR];
  // Toes (at -z) go down: a rotation about +x by a negative angle in right-handed space.
  return RotateAbout(p, foot.pos, Vec3{1, 0, 0}, -Radians(kFeetAngleDeg) * amount);
}

}  // namespace contentgen
