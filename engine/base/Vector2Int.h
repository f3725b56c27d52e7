/*
 * Provides a pair of ints with exact arithmetic and exact equality, unlike the tolerance used by
 * Vector2. Operators return new values, and the compound forms reuse them. Lengths and distances
 * are summed in int and become float only for the square root. ToVector2 leads to float math, and
 * the three ToInt functions lead back, each with its own rounding direction.
 */
#pragma once
// Integer 2D vector: grid cells, pixel coordinates.
#include <cmath>
#include <string>

#include "engine/base/Mathf.h"
#include "engine/base/Vector2.h"

namespace engine {

struct Vector2Int {
  int x = 0;
  int y = 0;

  static const Vector2Int zero, one, up, down, left, right;

  constexpr int& operator[](int i) { return i == 0 ? x : y; }
  // Index 0 reads x and any other index reads y.
  constexpr int operator[](int i) const { return i == 0 ? x : y; }

  constexpr Vector2Int operator+(const Vector2Int& o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2Int operator-(const Vector2Int& o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2Int operator-() const { return {-x, -y}; }
  // The factor is an int, so a float argument is truncated before the multiplication: 1.5f scales
  // by 1. Convert with ToVector2 first to scale by a fraction.
  constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
  // Truncates towards zero, like int division.
  constexpr Vector2Int operator/(int s) const { return {x / s, y / s}; }
  constexpr Vector2Int& operator+=(const Vector2Int& o) { return *this = *this + o; }
  constexpr Vector2Int& operator-=(const Vector2Int& o) { return *this = *this - o; }
  constexpr Vector2Int& operator*=(int s) { return *this = *this * s; }
  constexpr bool operator==(const Vector2Int&) const = default;

  // The sum must fit in an int. With both components up to 32767 in magnitude it does: 2 * 32767 *
  // 32767 = 2147352578.
  constexpr int SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }
  constexpr Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
  // "(1, 2)"
  std::string ToString() const;

  // Straight-line distance, not a count of grid steps: (0, 0) to (3, 4) is 5. The subtraction
  // happens in int and must not overflow.
  static float Distance(const Vector2Int& a, const Vector2Int& b) { return (a - b).Magnitude(); }
  static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) {
    return {a.x * b.x, a.y * b.y};
  }
  static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  // Combined with Min, this gives the opposite corners of the box around two cells given in either
  // order.
  static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // Flooring keeps cells evenly sized across zero, where a plain cast would put -0.5 and 0.5 in
  // the same cell.
  static Vector2Int FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
  static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
  static Vector2Int RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
};

constexpr Vector2Int operator*(int s, const Vector2Int& v) { return v * s; }

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

}  // namespace engine
