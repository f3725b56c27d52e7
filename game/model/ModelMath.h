#pragma once
// Conversions of loaded or computed numbers to whole numbers. Saves and the backend copy may hold
// anything, and a plain cast of NaN or of a value beyond the range is undefined, so every conversion
// saturates (NaN gives 0).
#include <cmath>
#include <cstdint>
#include <limits>

namespace OVFramework::Framework {

inline int SaturateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

inline int SaturateToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Toward zero, as the platform's float-to-int conversion.
inline int TruncateToInt(float value) { return SaturateToInt(static_cast<double>(std::trunc(value))); }
inline int FloorToIntSaturated(float value) { return SaturateToInt(static_cast<double>(std::floor(value))); }
inline int CeilToIntSaturated(float value) { return SaturateToInt(static_cast<double>(std::ceil(value))); }
// Nearest whole number, halves to the even neighbour (the default rounding mode).
inline int RoundToEvenInt(float value) { return SaturateToInt(static_cast<double>(std::nearbyint(value))); }

inline int SaturatingAdd(int a, int b) {
  return SaturateToInt(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

}  // namespace OVFramework::Framework
