/*
 * Provides a pair of floats with value-style arithmetic, where operators return new vectors and
 * the compound forms assign the result of the plain ones. Length-based helpers build on
 * SqrMagnitude, and the interpolation and reflection helpers build on the operators and Dot.
 * Simple operations are constexpr and inline, while the longer ones are only declared here.
 * Conversion from Vector3 is declared against a forward declaration, because Vector3.h itself
 * includes this header.
 */
#pragma once
// 2D vector (UI, texture coordinates, input axes).
#include <cmath>
#include <string>

#include "engine/base/Mathf.h"

namespace engine {

// An incomplete type is enough to declare FromVector3; code that calls it must include Vector3.h,
// which holds the definition.
struct Vector3;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Declared const here and defined constexpr below the struct, since a class is incomplete inside
  // its own body and cannot have a constexpr member of its own type there.
  static const Vector2 zero, one, up, down, left, right;

  // Any index other than 0 selects y.
  constexpr float& operator[](int i) { return i == 0 ? x : y; }
  constexpr float operator[](int i) const { return i == 0 ? x : y; }

  constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
  constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr Vector2& operator/=(float s) { return *this = *this / s; }
  // Approximate: squared distance below 1e-10.
  constexpr bool operator==(const Vector2& o) const { return (*this - o).SqrMagnitude() < 9.99999944e-11f; }

  // Needs no square root, so it suits comparisons: test against the squared limit, such as 25 for
  // a length of 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Zero when the length is below 1e-5.
  Vector2 Normalized() const {
    const float m = Magnitude();
    // The threshold keeps tiny vectors from being divided by a length near zero, so callers may
    // get a zero vector instead of a unit one.
    return m > 1e-5f ? *this / m : Vector2{};
  }
  void Normalize() { *this = Normalized(); }
  // "(1.00, 2.00)"
  std::string ToString() const;

  // Drops z.
  static constexpr Vector2 FromVector3(const Vector3& v);

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // A t outside [0, 1] extrapolates: from (0, 0) to (10, 20), t = 1.5 gives (15, 30).
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
  }
  static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  // Expects a unit normal, as its length is not divided out. Direction (1, -1) with normal (0, 1)
  // has dot -1, so 2 * normal is added and the result is (1, 1).
  static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  // Unsigned angle in degrees, [0, 180]; 0 when either vector is (near) zero.
  static float Angle(const Vector2& from, const Vector2& to);
  // Positive when to is counter-clockwise from from.
  static float SignedAngle(const Vector2& from, const Vector2& to);
  // velocity is both input and output: keep one variable per moving value and pass it unchanged to
  // the next call.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime);
};

constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace engine
