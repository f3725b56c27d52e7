/*
 * Converts between separately stored duration parts and one tick count, in both directions.
 */
#include "game/core/TimeSpanWrapper.h"

namespace OVFramework::Utilities {

Core::TimeSpan TimeSpanWrapper::ToTimeSpan() const {
  if (auto span = Core::TimeSpan::TryFromParts(_days, _hours, _minutes, _seconds, _milliseconds))
    return *span;
  // Reached only when the exact conversion fails; floating point holds the oversized sum, of which
  // just the sign matters, to pick the end of the range.
  long double total =
      static_cast<long double>(_days) * 86'400'000 + static_cast<long double>(_hours) * 3'600'000 +
      static_cast<long double>(_minutes) * 60'000 + static_cast<long double>(_seconds) * 1000 + _milliseconds;
  return total < 0 ? Core::TimeSpan::MinValue() : Core::TimeSpan::MaxValue();
}

void TimeSpanWrapper::SetFromTimeSpan(const Core::TimeSpan& span) {
  _days = span.Days();
  _hours = span.Hours();
  _minutes = span.Minutes();
  _seconds = span.Seconds();
}

}  // namespace OVFramework::Utilities
