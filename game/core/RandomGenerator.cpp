/*
 * Draws random numbers from four 32-bit words of xorshift state, and wraps the engine's generator
 * in the same interface. Each value takes at most one word from Next, so the order of calls
 * decides which number each caller gets.
 */
#include "game/core/RandomGenerator.h"

#include "engine/base/Random.h"
#include "game/core/AppDateTime.h"

namespace OVFramework::Framework {

void RandomGenerator::XorShift::SetSeed(std::uint32_t seed) {
  // Unsigned arithmetic wraps modulo 2^32 as the seeding rule wants.
  x = seed;
  y = seed * 1812433253u + 1u;
  z = seed * 88293849u + 1812433254u;
  w = seed * 1790253981u + 1900727103u;
}

std::uint32_t RandomGenerator::XorShift::Next() {
  std::uint32_t t = x ^ (x << 11);
  x = y;
  y = z;
  z = w;
  w = w ^ (w >> 19) ^ t ^ (t >> 8);
  return w;
}

RandomGenerator::RandomGenerator(std::uint32_t seed) {
  if (seed == 0) seed = static_cast<std::uint32_t>(Core::AppDateTime::LocalNow().Ticks());
  state.SetSeed(seed);
}

float RandomGenerator::Range(float min, float max) {
  float u = Value();
  // The draw is the weight of min: 0 returns max, and 0.25 over 0 to 10 gives 7.5.
  return u * min + (1.0f - u) * max;
}

int RandomGenerator::Range(int min, int max) {
  // Returns without drawing, so the sequence does not advance, and keeps a zero distance out of
  // the modulo.
  if (min == max) return min;
  // The distance is taken in unsigned arithmetic, so extreme bounds cannot overflow.
  if (min < max) {
    std::uint32_t distance = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    // Range(5, 8) with the word 10 gives 5 + 10 % 3 = 6; max itself is not reached.
    return static_cast<int>(static_cast<std::int64_t>(min) + state.Next() % distance);
  }
  std::uint32_t distance = static_cast<std::uint32_t>(min) - static_cast<std::uint32_t>(max);
  return static_cast<int>(static_cast<std::int64_t>(min) - state.Next() % distance);
}

namespace {

class EngineRandom : public IRandom {
 public:
  float Value() override { return engine::Random::Value(); }
  float Range(float min, float max) override { return engine::Random::Range(min, max); }
  int Range(int min, int max) override { return min == max ? min : engine::Random::Range(min, max); }
};

}  // namespace

IRandom& RandomGenerator::Global() {
  static EngineRandom random;
  return random;
}

}  // namespace OVFramework::Framework
