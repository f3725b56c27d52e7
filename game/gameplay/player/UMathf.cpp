/*
 * Stateless helpers for random points on the ground plane, percentages, tolerance and range tests,
 * and snapping, with zero divisors handled before dividing.
 */
#include "game/gameplay/player/UMathf.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"

namespace Ferrox::Utility {

using engine::Vector3;

Vector3 UMathf::RandomPositionInCircle(const Vector3& center, float radius) {
  engine::Vector2 u = engine::Random::InsideUnitCircle();
  return center + Vector3{u.x * radius, 0, u.y * radius};
}

Vector3 UMathf::RandomPositionInRectangle(const Vector3& center, float lenght, float weight) {
  float x = engine::Random::Range(center.x - weight / 2, center.x + weight / 2);
  float z = engine::Random::Range(center.z - lenght / 2, center.z + lenght / 2);
  return {x, center.y, z};
}

float UMathf::GetPersent(float value, float maxValue) {
  if (maxValue == 0) return 0;
  return 100.0f / maxValue * value;
}

// The comparison is strict, so a tolerance of 0 rejects even equal values.
bool UMathf::Approximately(float a, float b, float tolerance) { return std::abs(a - b) < tolerance; }

// Drops the overshoot: 370 in the range 0 to 360 gives 0, not 10. Values below min pass through.
float UMathf::Loop(float value, float min, float max) { return value >= max ? min : value; }

float UMathf::AllocatePart(float value, float part) {
  if (part == 0) return value;
  // With part 4, 1.3 becomes 5.2, rounds to 5 and returns 1.25.
  return engine::Mathf::Round(value * part) / part;
}

bool UMathf::InRange(float value, float min, float max) { return min <= value && value <= max; }

bool UMathf::IsDivisble(int x, int n) {
  if (n == 0) return x == 0;
  if (n == -1) return true;  // INT_MIN % -1 is undefined
  return x % n == 0;
}

}  // namespace Ferrox::Utility
