#include "engine/base/Random.h"

#include <cmath>
#include <random>

#include "engine/base/Mathf.h"

namespace engine {

namespace {

Random& Shared() {
  static Random shared{static_cast<int>(std::random_device{}())};
  return shared;
}

}  // namespace

void Random::Reseed(int seed) {
  // Spread the seed over the four words (Knuth's multiplier); the +1 keeps the state from being all zero,
  // which xorshift can never leave.
  x = static_cast<std::uint32_t>(seed);
  y = x * 1812433253u + 1u;
  z = y * 1812433253u + 1u;
  w = z * 1812433253u + 1u;
}

std::uint32_t Random::NextBits() {
  std::uint32_t t = x ^ (x << 11);
  x = y;
  y = z;
  z = w;
  w = w ^ (w >> 19) ^ t ^ (t >> 8);
  return w;
}

int Random::RangeInt(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // 64-bit span so that e.g. (INT_MIN, INT_MAX) does not overflow.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextBits() % span));
}

float Random::Value01() { return static_cast<float>(NextBits() & 0x7FFFFFu) / 8388607.0f; }

float Random::RangeFloat(float minInclusive, float maxInclusive) {
  const float t = Value01();
  const float v = minInclusive * (1.0f - t) + maxInclusive * t;
  // Rounding in the blend may step one ulp outside.
  return Mathf::Clamp(v, Mathf::Min(minInclusive, maxInclusive), Mathf::Max(minInclusive, maxInclusive));
}

Vector3 Random::PointOnUnitSphere() {
  const float height = RangeFloat(-1.0f, 1.0f);
  const float angle = RangeFloat(0.0f, 2.0f * Mathf::PI);
  const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - height * height));
  return {r * std::cos(angle), r * std::sin(angle), height};
}

Vector3 Random::PointInUnitSphere() {
  // Cube root: volume grows with r^3.
  return PointOnUnitSphere() * std::cbrt(Value01());
}

Vector2 Random::PointInUnitCircle() {
  const float angle = RangeFloat(0.0f, 2.0f * Mathf::PI);
  const float r = std::sqrt(Value01());
  return {r * std::cos(angle), r * std::sin(angle)};
}

Quaternion Random::UniformRotation() {
  // Shoemake's method: three uniforms map to a uniform point on the unit 4-sphere.
  const float u1 = Value01();
  const float a = RangeFloat(0.0f, 2.0f * Mathf::PI);
  const float b = RangeFloat(0.0f, 2.0f * Mathf::PI);
  const float s1 = std::sqrt(1.0f - u1);
  const float s2 = std::sqrt(u1);
  return Quaternion::Normalize({s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)});
}

void Random::InitState(int seed) { Shared().Reseed(seed); }
int Random::Range(int minInclusive, int maxExclusive) {
  return Shared().RangeInt(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
  return Shared().RangeFloat(minInclusive, maxInclusive);
}
float Random::Value() { return Shared().Value01(); }
Vector3 Random::InsideUnitSphere() { return Shared().PointInUnitSphere(); }
Vector3 Random::OnUnitSphere() { return Shared().PointOnUnitSphere(); }
Vector2 Random::InsideUnitCircle() { return Shared().PointInUnitCircle(); }
Quaternion Random::RotationUniform() { return Shared().UniformRotation(); }

}  // namespace engine
