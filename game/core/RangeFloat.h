#pragma once
#include <cmath>
#include <limits>

#include "engine/base/Random.h"

namespace OVFramework::Utilities {

class RangeFloat {
 public:
  RangeFloat() = default;
  RangeFloat(float min, float max) : Min(min), Max(max) {}
  RangeFloat(const RangeFloat& other) = default;
  RangeFloat& operator=(const RangeFloat& other) = default;

  template <class V>
  void Fields(V& v) {
    v("Min", Min);
    v("Max", Max);
  }

  // A uniform float in [Min, Max].
  float RandomValue() const { return engine::Random::Range(Min, Max); }
  // A uniform integer in [Min, Max) of the bounds truncated toward zero.
  int RandomInt() const { return engine::Random::Range(Truncate(Min), Truncate(Max)); }
  bool IsZero() const { return Min == 0 && Max == 0; }

  float Min = 0;
  float Max = 0;

 private:
  // Editor data may hold anything; a cast of NaN or an out-of-range float is undefined.
  static int Truncate(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
  }
};

}  // namespace OVFramework::Utilities
