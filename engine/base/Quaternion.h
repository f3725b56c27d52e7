#pragma once
// Unit quaternion rotation. Angles in degrees; Euler angles apply z, then x, then y
// (Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)).
#include <string>

#include "engine/base/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static const Quaternion identity;

  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  // a * b applies b first, then a.
  constexpr Quaternion operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Rotates a point; assumes a unit quaternion.
  constexpr Vector3 operator*(const Vector3& v) const {
    // v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  constexpr Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
  // Approximate, and sign-sensitive: q and -q are the same rotation but compare unequal.
  constexpr bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }

  // Degrees, each in [0, 360). x comes out in [0, 90] or [270, 360); at x = +-90 z is 0 and y carries the
  // combined turn.
  Vector3 EulerAngles() const;
  Quaternion Normalized() const { return Normalize(*this); }
  // angle in degrees [0, 360]; axis is right for a (near) identity rotation.
  void ToAngleAxis(float& angle, Vector3& axis) const;
  void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up) {
    *this = LookRotation(view, up);
  }
  // "(0.00000, 0.00000, 0.00000, 1.00000)"
  std::string ToString() const;

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Left-hand rule: AngleAxis(90, up) turns forward into right. A zero axis gives identity.
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  // Rotation whose forward is forward and whose up is as close to up as possible. Identity for a zero
  // forward; when forward is parallel to up, the shortest turn from Vector3::forward is used.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
  // Shortest rotation taking from to to; opposite vectors turn 180 degrees about some perpendicular axis.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  static Quaternion Inverse(const Quaternion& q);
  // Identity for a (near) zero quaternion.
  static Quaternion Normalize(const Quaternion& q);
  // Angle in degrees [0, 180] between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Spherical interpolation along the shorter arc; Slerp and Lerp clamp t.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation along the shorter arc: cheaper, non-constant speed.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegreesDelta; a negative delta turns away.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
