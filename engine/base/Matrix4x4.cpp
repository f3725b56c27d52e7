/*
 * Builds and takes apart affine transforms with plain arithmetic on the column-major array, and
 * leaves determinant, inverse and projections to glm. Data crosses to glm and back through ToGlm
 * and FromGlm, element by element. TRS starts from Rotate; LossyScale and Rotation recover its
 * inputs from the columns.
 */
#include "engine/base/Matrix4x4.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {

glm::mat4 Matrix4x4::ToGlm() const {
  glm::mat4 g;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) g[c][row] = (*this)(row, c);
  }
  return g;
}

Matrix4x4 Matrix4x4::FromGlm(const glm::mat4& g) {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) r(row, c) = g[c][row];
  }
  return r;
}

float Matrix4x4::Determinant() const { return glm::determinant(ToGlm()); }

Matrix4x4 Matrix4x4::Inverse() const {
  const glm::mat4 g = ToGlm();
  // Only an exact zero is caught; a tiny determinant still goes on to glm::inverse.
  if (glm::determinant(g) == 0.0f) return zero;
  return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  // Each source line is one column. q must be unit length: for 90 degrees about z, z = w = 0.7071
  // and the first column is (0, 1, 0, 0).
  return {{1.0f - (yy + zz), xy + wz, xz - wy, 0.0f,  //
           xy - wz, 1.0f - (xx + zz), yz + wx, 0.0f,  //
           xz + wy, yz - wx, 1.0f - (xx + yy), 0.0f,  //
           0.0f, 0.0f, 0.0f, 1.0f}};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Matrix4x4 r = Rotate(rotation);
  for (int c = 0; c < 3; ++c) {
    // Scaling whole columns gives rotation * scale.
    for (int row = 0; row < 3; ++row) r(row, c) *= scale[c];
  }
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  return r;
}

Vector3 Matrix4x4::LossyScale() const {
  const Vector3 c0 = GetColumn(0).ToVector3(), c1 = GetColumn(1).ToVector3(), c2 = GetColumn(2).ToVector3();
  Vector3 s{c0.Magnitude(), c1.Magnitude(), c2.Magnitude()};
  // A negative triple product means a mirrored basis; the columns can't tell which axis was
  // flipped, so x takes the sign.
  if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f) s.x = -s.x;
  return s;
}

// Column 0 is not read, so a mirror shows up only in LossyScale.
Quaternion Matrix4x4::Rotation() const {
  // Forward and up columns fix the rotation; their lengths (scale) drop out in LookRotation.
  return Quaternion::LookRotation(GetColumn(2).ToVector3(), GetColumn(1).ToVector3());
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  return FromGlm(glm::perspectiveRH_NO(fovDegrees * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  return FromGlm(glm::orthoRH_NO(left, right, bottom, top, zNear, zFar));
}

}  // namespace engine
