#pragma once
// A seeded xorshift generator whose sequence is fixed by its seed on every platform.
#include <cstdint>

#include "game/core/IRandom.h"

namespace OVFramework::Framework {

class RandomGenerator : public IRandom {
 public:
  class XorShift {
   public:
    void SetSeed(std::uint32_t seed);
    std::uint32_t Seed() const { return x; }
    std::uint32_t Next();
    // [0, 1)
    float Float() { return FloatOf(Next()); }
    // [-1, 1)
    float SignedFloat() { return 2.0f * Float() - 1.0f; }
    static float FloatOf(std::uint32_t word) { return static_cast<float>(word & 0x7FFFFF) * 1.192093e-7f; }
    static std::uint8_t ByteOf(std::uint32_t word) { return static_cast<std::uint8_t>(word >> 15); }

   private:
    std::uint32_t x = 0, y = 0, z = 0, w = 0;
  };

  // A seed of 0 takes the low 32 bits of the local clock's ticks.
  explicit RandomGenerator(std::uint32_t seed = 0);

  std::uint32_t Seed() const { return state.Seed(); }
  void SetSeed(std::uint32_t seed) { state.SetSeed(seed); }

  float Value() override { return state.Float(); }
  // u × min + (1 − u) × max.
  float Range(float min, float max) override;
  // min + a word modulo the distance, towards max; min when both are equal.
  int Range(int min, int max) override;

  // Forwards to the engine's process-wide generator (floats with both ends included, ints in [min, max)).
  static IRandom& Global();

 private:
  XorShift state;
};

}  // namespace OVFramework::Framework
