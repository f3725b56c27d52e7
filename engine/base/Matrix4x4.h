#pragma once
// 4x4 float matrix, column-major like glm and OpenGL: element (row, column) is m[column * 4 + row].
// Matrices act on column vectors, so A * B applies B first.
#include <glm/fwd.hpp>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {};

  static const Matrix4x4 identity, zero;

  constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
  constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

  constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
  constexpr Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
  constexpr void SetColumn(int i, const Vector4& v) {
    m[i * 4] = v.x;
    m[i * 4 + 1] = v.y;
    m[i * 4 + 2] = v.z;
    m[i * 4 + 3] = v.w;
  }

  constexpr Matrix4x4 operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
      for (int row = 0; row < 4; ++row) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * b(k, c);
        r(row, c) = sum;
      }
    }
    return r;
  }
  constexpr Vector4 operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
  }

  // Full transform with the projective divide (use for projection matrices).
  constexpr Vector3 MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    return Vector3{r.x, r.y, r.z} / r.w;
  }
  // Affine transform: ignores the bottom row. Cheaper, for TRS matrices.
  constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Direction transform: the upper 3x3 only, no translation.
  constexpr Vector3 MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  constexpr Matrix4x4 Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
      for (int c = 0; c < 4; ++c) r(c, row) = (*this)(row, c);
    }
    return r;
  }
  float Determinant() const;
  // The zero matrix when this one is singular.
  Matrix4x4 Inverse() const;

  // Decomposition of a TRS matrix. LossyScale is exact only without skew; a mirrored matrix reports a
  // negative x scale.
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  Quaternion Rotation() const;
  Vector3 LossyScale() const;

  glm::mat4 ToGlm() const;
  static Matrix4x4 FromGlm(const glm::mat4& g);

  // Translation * rotation * scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static constexpr Matrix4x4 Translate(const Vector3& v) {
    Matrix4x4 r = identity;
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
  }
  static Matrix4x4 Rotate(const Quaternion& q);
  static constexpr Matrix4x4 Scale(const Vector3& v) {
    Matrix4x4 r = identity;
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    return r;
  }
  // OpenGL clip space (z in [-1, 1]) with the camera looking down -z of view space, as in glm::perspective;
  // a view matrix that flips world z feeds it. fov is the vertical field of view in degrees.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  // OpenGL clip space, same view-space convention as Perspective.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

}  // namespace engine
