/*
 * Builds and applies 4x4 transforms for column vectors, so in a product A * B the right-hand
 * matrix acts first. Translation sits in the last column, which is why points pick it up and
 * directions don't. The projections map depth to -1 at the near plane and 1 at the far one, and a
 * perspective result needs the divide by w that only MultiplyPoint performs.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Scales first, then rotates, then translates: each column of the rotation matrix is multiplied by
// one scale factor, and t goes in untouched. The rotation is normalised first, since the formulas
// below hold only for unit length.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Quaternion q = r.normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 o;
  o.m[0][0] = (1 - 2 * (yy + zz)) * s.x; o.m[0][1] = 2 * (xy - wz) * s.y;       o.m[0][2] = 2 * (xz + wy) * s.z;       o.m[0][3] = t.x;
  o.m[1][0] = 2 * (xy + wz) * s.x;       o.m[1][1] = (1 - 2 * (xx + zz)) * s.y; o.m[1][2] = 2 * (yz - wx) * s.z;       o.m[1][3] = t.y;
  o.m[2][0] = 2 * (xz - wy) * s.x;       o.m[2][1] = 2 * (yz + wx) * s.y;       o.m[2][2] = (1 - 2 * (xx + yy)) * s.z; o.m[2][3] = t.z;
  o.m[3][0] = 0; o.m[3][1] = 0; o.m[3][2] = 0; o.m[3][3] = 1;
  return o;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  Matrix4x4 o;
  float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  o.m[0][0] = f / aspect;
  o.m[1][1] = f;
  // With near 1 and far 3 these two terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3
  // / 3 = 1.
  o.m[2][2] = (zFar + zNear) / (zFar - zNear);
  o.m[2][3] = -2.0f * zFar * zNear / (zFar - zNear);
  // Copies view z into w, so the later divide shrinks distant things.
  o.m[3][2] = 1.0f;
  o.m[3][3] = 0.0f;
  return o;
}

// Relies on the identity default for the bottom row, so w stays 1. For l = 0 and r = 10 the x
// terms are 0.2 and -1, taking 0 to -1 and 10 to 1. Opposite bounds must differ, as their
// difference is a divisor.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
  Matrix4x4 o;
  o.m[0][0] = 2.0f / (r - l); o.m[0][3] = -(r + l) / (r - l);
  o.m[1][1] = 2.0f / (t - b); o.m[1][3] = -(t + b) / (t - b);
  o.m[2][2] = 2.0f / (f - n); o.m[2][3] = -(f + n) / (f - n);
  return o;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  Vector4 r;
  for (int i = 0; i < 4; ++i) r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z + m[i][3] * v.w;
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p, 1.0f);
  // A w of 0 has no finite point; dividing by 1 instead returns the undivided coordinates.
  float w = r.w != 0.0f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan with partial pivoting; a singular matrix gives the zero matrix.
  float a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // The left half starts as this matrix and the right half as identity. Each row operation
      // hits both, so once the left half is identity the right half is the inverse.
      a[i][j] = m[i][j];
      a[i][j + 4] = i == j ? 1.0f : 0.0f;
    }
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    // The limit is absolute: even the largest candidate in this column is too small to divide by.
    if (std::fabs(a[p][c]) < 1e-12f) {
      Matrix4x4 z;
      for (auto& row : z.m)
        for (float& v : row) v = 0;
      return z;
    }
    if (p != c)
      for (int j = 0; j < 8; ++j) std::swap(a[p][j], a[c][j]);
    float d = a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      // Clears column c in the rows above as well as below, so no back substitution is needed
      // afterwards.
      float f = a[r][c];
      if (f == 0) continue;
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = a[i][j + 4];
  return r;
}

}  // namespace engine
