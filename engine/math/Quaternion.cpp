/*
 * Composes, converts and interpolates rotations held as quaternions. In a product the right-hand
 * rotation acts first, and q and -q mean the same rotation, so comparisons ignore the sign of the
 * dot product and blends flip one end to take the short way. Most constructors and blends finish
 * by normalising, because rotating a vector and comparing both assume unit length. Degenerate
 * input such as a zero quaternion or a zero axis falls back to identity.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q×v) + 2q×(q×v)
  Vector3 q{x, y, z};
  // The shortcut formula holds for unit quaternions only; other lengths would distort the vector.
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

bool Quaternion::operator==(Quaternion o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  // Quaternions store half the angle: 180° about up gives h = 90°, so the result is (0, 1, 0, 0).
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

static float Wrap360(float deg) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Rounding noise just under a full turn snaps to 0, so -0.00001 reads as 0 rather than nearly
  // 360.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r + 0.0f;  // no -0
}

Vector3 Quaternion::eulerAngles() const {
  // R = Ry * Rx * Rz: row 1 is (cx sz, cx cz, -sx), column 2 is (cx sy, -sx, cx cy).
  Quaternion q = normalized();
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // cos x from the row keeps precision near ±90° where asin would not.
  float cx = std::sqrt(m10 * m10 + m11 * m11);
  // cx is never negative, so x lies within ±90° before wrapping. Angles may therefore read back
  // differently for the same rotation: Euler(100, 0, 0) returns (80, 180, 180).
  float ex = std::atan2(-m12, cx);
  float ey, ez;
  if (cx > 1e-6f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: only y ± z is defined; z is taken as 0.
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::Inverse(Quaternion q) {
  // Dividing the conjugate by the squared length gives a true inverse for non-unit input too.
  float n = Dot(q, q);
  if (n < 1e-12f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q alike, and the cap keeps rounding from pushing acos out of
  // its domain.
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // Angles under about 0.16° report as 0, which RotateTowards takes as having arrived.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch solves first for a component known to be large, with s four times that component,
  // so the divisions stay well conditioned. Identity has trace 3, giving s = 4 and w = 1; a half
  // turn about y has trace -1 and lands in the m11 branch with y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) {
    // forward parallel to up: pick any perpendicular right vector
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f).normalized();
    // The first cross product is perpendicular to f; crossing again turns it a quarter turn about
    // f, so looking along +y gives a right vector of +x.
    r = Vector3::Cross(f, r).normalized();
  }
  // Already unit length, since f and r are unit and perpendicular.
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 1.0f - 1e-6f) return identity();
  // Opposite directions leave the cross product and 1 + d both near zero, so a half turn about
  // some perpendicular axis is used; the second try covers a lying along right.
  if (d < -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin θ and w is 1 + cos θ, which is the half-angle quaternion up
  // to scale. At 90° both are 1 and normalise to 0.707.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Near-equal rotations would divide by a sine close to 0, so they blend linearly.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // Without the flip the blend would go the long way round.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // A 90° gap with maxDegrees 30 gives t = 1/3; the cap at 1 stops at the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
