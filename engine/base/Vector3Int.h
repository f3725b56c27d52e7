/*
 * Provides three ints with exact arithmetic and memberwise equality, so equal cells compare equal
 * with no tolerance. Operators return new values and the compound forms are written in terms of
 * them. Magnitude and Distance do their sums in int and convert only for the square root.
 * ToVector3 enters float math, and the static ToInt functions return from it by rounding each
 * component separately.
 */
#pragma once
// Integer 3D vector: voxel and nav-grid cells.
#include <cmath>
#include <string>

#include "engine/base/Mathf.h"
#include "engine/base/Vector3.h"

namespace engine {

struct Vector3Int {
  int x = 0;
  int y = 0;
  int z = 0;

  // The struct is incomplete at this point, so the constants are only declared here and get their
  // constexpr definitions after it.
  static const Vector3Int zero, one, up, down, left, right, forward, back;

  // Indices 0 and 1 select x and y; any other index selects z. The reference allows writing
  // through it.
  constexpr int& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr int operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr Vector3Int operator+(const Vector3Int& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3Int operator-(const Vector3Int& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
  // A float factor is truncated to int on the way in, so 0.5f would scale by 0; go through
  // ToVector3 for fractional scaling.
  constexpr Vector3Int operator*(int s) const { return {x * s, y * s, z * s}; }
  // Truncates towards zero, like int division.
  constexpr Vector3Int operator/(int s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3Int& operator+=(const Vector3Int& o) { return *this = *this + o; }
  constexpr Vector3Int& operator-=(const Vector3Int& o) { return *this = *this - o; }
  constexpr Vector3Int& operator*=(int s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3Int&) const = default;

  // The int sum limits the range: with all components up to 26754 in magnitude it reaches at most
  // 2147329548 and still fits.
  constexpr int SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }
  // Floats hold every integer exactly only up to 2^24 (16777216) in magnitude; larger components
  // may be rounded.
  constexpr Vector3 ToVector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
  // "(1, 2, 3)"
  std::string ToString() const;

  // Euclidean length of the difference, so diagonal neighbours such as (0, 0, 0) and (1, 1, 1) are
  // about 1.73 apart.
  static float Distance(const Vector3Int& a, const Vector3Int& b) { return (a - b).Magnitude(); }
  static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  // Picks each component on its own: (1, 5, 0) and (3, 2, 4) give (1, 2, 0), the low corner of
  // their box.
  static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Rounds down on negative coordinates too, so the cell containing a point is found the same way
  // on both sides of zero.
  static Vector3Int FloorToInt(const Vector3& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
  }
  static Vector3Int CeilToInt(const Vector3& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
  }
  static Vector3Int RoundToInt(const Vector3& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
  }
};

// Lets the factor stand on the left; it forwards to the member operator, so both orders give the
// same result.
constexpr Vector3Int operator*(int s, const Vector3Int& v) { return v * s; }

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

}  // namespace engine
