/*
 * Provides four floats with componentwise operators, where w is treated like the other three in
 * arithmetic, length, dot product and comparison. The compound operators and Lerp are built from
 * the basic ones, so a change to those reaches them too. FromVector3 and ToVector3 move between
 * the 3D and 4D forms without any scaling by w. Apart from text output, everything is defined
 * inline here.
 */
#pragma once
// 4D vector: homogeneous coordinates and matrix columns.
#include <cmath>
#include <string>

#include "engine/base/Mathf.h"
#include "engine/base/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  // Only declared here because the type is still incomplete; the constexpr definitions follow the
  // struct.
  static const Vector4 zero, one;

  // Indices 0 to 2 select x, y and z; any other index selects w.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  // Divides w as well, so dividing a homogeneous point by its own w leaves w at 1: (2, 4, 6, 2)
  // becomes (1, 2, 3, 1).
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
  constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
  constexpr Vector4& operator*=(float s) { return *this = *this * s; }
  constexpr Vector4& operator/=(float s) { return *this = *this / s; }
  // Approximate: squared distance below 1e-10.
  constexpr bool operator==(const Vector4& o) const { return (*this - o).SqrMagnitude() < 9.99999944e-11f; }

  // Includes w: (3, 4, 0, 12) gives 9 + 16 + 144 = 169, a length of 13. Convert to Vector3 first
  // when only the spatial length matters.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Zero when the length is below 1e-5.
  Vector4 Normalized() const {
    const float m = Magnitude();
    // Below the threshold the zero vector is returned, which avoids dividing by a length near
    // zero.
    return m > 1e-5f ? *this / m : Vector4{};
  }
  void Normalize() { *this = Normalized(); }
  // "(1.00, 2.00, 3.00, 4.00)"
  std::string ToString() const;

  // With the usual 4x4 transforms, the default w of 0 makes a direction that translation does not
  // move; pass 1 for a point.
  static constexpr Vector4 FromVector3(const Vector3& v, float w = 0.0f) { return {v.x, v.y, v.z, w}; }
  // Drops w (no projective divide).
  constexpr Vector3 ToVector3() const { return {x, y, z}; }

  // Between a plane (normal, d) and a point with w = 1 this yields normal . point + d.
  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // A difference in w adds to the distance, so compare points that have the same w.
  static float Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  // t is used as given, so values outside [0, 1] run past the ends; w is blended along with the
  // rest.
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * t;
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    // Clamping t keeps the result between a and b.
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
};

constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
// Sets w to 1 too, unlike FromVector3(Vector3::one), which leaves it at 0.
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace engine
