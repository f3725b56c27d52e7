#pragma once
// Pseudo-random numbers (xorshift128). Not for anything security related.
#include <cstdint>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

// A Random instance is an independent generator: the same seed gives the same sequence on every platform.
// The static functions draw from one process-wide generator, seeded from std::random_device until InitState
// is called. It is not synchronised: use it from the main thread, give worker threads their own instance.
//
// Instance and static names differ because C++ cannot overload a static and a member function with the same
// parameters: rng.Value01() <-> Random::Value(), rng.RangeInt/RangeFloat <-> Random::Range,
// rng.PointInUnitSphere <-> Random::InsideUnitSphere, rng.PointOnUnitSphere <-> Random::OnUnitSphere,
// rng.PointInUnitCircle <-> Random::InsideUnitCircle, rng.UniformRotation <-> Random::RotationUniform,
// rng.Reseed <-> Random::InitState.
class Random {
 public:
  explicit Random(int seed) { Reseed(seed); }
  void Reseed(int seed);

  // [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  int RangeInt(int minInclusive, int maxExclusive);
  // [minInclusive, maxInclusive] (the bounds may be given in either order).
  float RangeFloat(float minInclusive, float maxInclusive);
  // [0, 1], both ends included.
  float Value01();
  // Uniform over the volume of the unit ball.
  Vector3 PointInUnitSphere();
  // Uniform over the unit sphere's surface (length 1).
  Vector3 PointOnUnitSphere();
  // Uniform over the unit disc.
  Vector2 PointInUnitCircle();
  // Uniform over all rotations.
  Quaternion UniformRotation();

  static void InitState(int seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();
  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();
  static Vector2 InsideUnitCircle();
  static Quaternion RotationUniform();

 private:
  std::uint32_t NextBits();

  std::uint32_t x = 0, y = 0, z = 0, w = 0;
};

}  // namespace engine
