#pragma once
// Shared printers and tolerance checks for the math tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/base/Math.h"

namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const Vector4& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const Vector2Int& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const Vector3Int& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const Quaternion& q, std::ostream* os) { *os << q.ToString(); }
inline void PrintTo(const Color& c, std::ostream* os) { *os << c.ToString(); }

}  // namespace engine

namespace engine::testing {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-4f) {
  if ((actual - expected).Magnitude() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual.ToString() << " is not within " << tolerance << " of " << expected.ToString();
}

// Largest displacement of the basis vectors between two rotations, roughly the angle between them in
// radians. Unlike Quaternion::operator== it treats q and -q as equal and resolves tiny angles.
inline float RotationError(const Quaternion& a, const Quaternion& b) {
  float worst = 0.0f;
  for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward}) {
    worst = std::fmax(worst, (a * axis - b * axis).Magnitude());
  }
  return worst;
}

inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolerance = 1e-4f) {
  const float error = RotationError(actual, expected);
  if (error <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual.ToString() << " (euler " << actual.EulerAngles().ToString() << ") differs from "
         << expected.ToString() << " (euler " << expected.EulerAngles().ToString() << ") by " << error;
}

}  // namespace engine::testing
