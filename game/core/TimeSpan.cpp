/*
 * Builds time spans from separate parts or from a fractional count of units, both by way of whole
 * milliseconds. Parts that don't fit are refused, with an exception from the constructor and an
 * empty optional from TryFromParts, while FromUnits saturates.
 */
#include "game/core/TimeSpan.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace OVFramework::Core {

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  auto span = TryFromParts(days, hours, minutes, seconds, milliseconds);
  if (!span) throw std::out_of_range("TimeSpan too long");
  ticks = span->ticks;
}

std::optional<TimeSpan> TimeSpan::TryFromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                                               std::int64_t seconds, std::int64_t milliseconds) {
  // Sum in milliseconds with overflow checks; the parts come from save files and may be anything.
  std::int64_t total = 0;
  const std::int64_t parts[] = {days, hours, minutes, seconds, milliseconds};
  const std::int64_t factors[] = {86'400'000, 3'600'000, 60'000, 1000, 1};
  for (int i = 0; i < 5; ++i) {
    std::int64_t scaled = 0;
    // Parts may be negative or exceed their usual range: 1 hour and -30 minutes give 3,600,000 -
    // 1,800,000 = 1,800,000 ms. An overflow midway fails even if a later part would bring the sum
    // back.
    if (__builtin_mul_overflow(parts[i], factors[i], &scaled)) return std::nullopt;
    if (__builtin_add_overflow(total, scaled, &total)) return std::nullopt;
  }
  std::int64_t result = 0;
  if (__builtin_mul_overflow(total, TicksPerMillisecond, &result)) return std::nullopt;
  return TimeSpan(result);
}

TimeSpan TimeSpan::FromUnits(double value, std::int64_t ticksPerUnit) {
  if (std::isnan(value)) return Zero();
  // Rounded to a whole millisecond, halves away from zero: 2.5 becomes 3.
  double millis = std::round(value * (static_cast<double>(ticksPerUnit) / TicksPerMillisecond));
  constexpr double limit =
      static_cast<double>(std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond);
  // Clamped before the cast, which is undefined for a double outside the integer's range;
  // infinities end here too.
  if (millis >= limit) return MaxValue();
  if (millis <= -limit) return MinValue();
  return TimeSpan(static_cast<std::int64_t>(millis) * TicksPerMillisecond);
}

}  // namespace OVFramework::Core
