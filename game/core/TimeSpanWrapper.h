#pragma once
// A duration the editor can fill in parts.
#include "game/core/TimeSpan.h"

namespace OVFramework::Utilities {

class TimeSpanWrapper {
 public:
  template <class V>
  void Fields(V& v) {
    v("_days", _days);
    v("_hours", _hours);
    v("_minutes", _minutes);
    v("_seconds", _seconds);
    v("_milliseconds", _milliseconds);
  }

  // Parts too large for a duration saturate.
  Core::TimeSpan ToTimeSpan() const;
  operator Core::TimeSpan() const { return ToTimeSpan(); }
  // Days, hours, minutes and seconds from the span; the milliseconds keep their value.
  void SetFromTimeSpan(const Core::TimeSpan& span);

  int _days = 0;
  int _hours = 0;
  int _minutes = 0;
  int _seconds = 0;
  int _milliseconds = 0;
};

}  // namespace OVFramework::Utilities
