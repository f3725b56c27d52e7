/*
 * Converts between DateTime ticks and Unix time; the versions in seconds go through the ones in
 * milliseconds.
 */
#include "game/core/DateTimeExtensions.h"

#include <limits>

namespace OVFramework::Utilities::DateTimeExtensions {

using OVFramework::Core::TimeSpan;

std::int64_t ToMillis(const DateTime& date) {
  return (date.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
}

// Both divisions truncate toward zero, so a date 1500 ms before the epoch gives -1, not -2.
std::int64_t ToEpoch(const DateTime& date) { return ToMillis(date) / 1000; }

DateTime FromEpochMillis(std::int64_t milliseconds) {
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerMillisecond;
  // Clamping has to come before the multiplication, because a tick count past 64 bits would be
  // undefined signed overflow.
  if (milliseconds > limit) milliseconds = limit;
  if (milliseconds < -limit) milliseconds = -limit;
  return DateTime::UnixEpoch().Add(TimeSpan(milliseconds * TimeSpan::TicksPerMillisecond));
}

DateTime FromEpoch(std::int64_t seconds) {
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1000;
  if (seconds > limit) seconds = limit;
  if (seconds < -limit) seconds = -limit;
  return FromEpochMillis(seconds * 1000);
}

}  // namespace OVFramework::Utilities::DateTimeExtensions
