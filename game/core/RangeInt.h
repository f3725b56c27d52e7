/*
 * Keeps two integer bounds that load and save through Fields, and draws random values from between
 * them.
 */
#pragma once
#include "engine/base/Random.h"

namespace OVFramework::Utilities {

class RangeInt {
 public:
  RangeInt() = default;
  RangeInt(int min, int max) : Min(min), Max(max) {}
  RangeInt(const RangeInt& other) = default;
  RangeInt& operator=(const RangeInt& other) = default;

  template <class V>
  void Fields(V& v) {
    // The quoted names are the keys the visitor sees, so they must stay stable for stored data.
    v("Min", Min);
    v("Max", Max);
  }

  // A uniform integer in [Min, Max), as a float.
  float RandomValue() const { return static_cast<float>(engine::Random::Range(Min, Max)); }
  // Tests for the default 0 and 0 only; an empty range such as 5 to 5 is not zero.
  bool IsZero() const { return Min == 0 && Max == 0; }

  int Min = 0;
  int Max = 0;
};

}  // namespace OVFramework::Utilities
