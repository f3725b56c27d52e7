/*
 * Turns a duration into countdown text, choosing the layout by whether the rounded span is under a
 * minute, an hour or a day.
 */
#include "game/core/TimeSpanExtensions.h"

#include "engine/base/Format.h"

namespace OVFramework::Utilities::TimeSpanExtensions {

namespace {

// The part getters cut off fractions, so 1.001 s becomes 2.000 s and shows 2, while exactly 1 s
// becomes 1.999 s and still shows 1.
TimeSpan RoundedUp(const TimeSpan& span) { return span + TimeSpan(999 * TimeSpan::TicksPerMillisecond); }

}  // namespace

std::string FormatTimeSpan(const TimeSpan& span) {
  TimeSpan s = RoundedUp(span);
  auto n = [](int v) { return std::to_string(v); };
  if (s.TotalMinutes() < 1) return n(s.Seconds()) + " s";
  if (s.TotalHours() < 1) return n(s.Minutes()) + " : " + (s.Seconds() != 0 ? n(s.Seconds()) + " " : " 00 ");
  std::string out;
  if (s.TotalDays() < 1) {
    out = n(s.Hours()) + " : ";
  } else {
    out = n(s.Days()) + " : ";
    if (s.Hours() != 0) out += n(s.Hours()) + " : ";
  }
  if (s.Minutes() != 0) out += n(s.Minutes()) + " : ";
  if (s.Seconds() != 0) out += n(s.Seconds()) + "s";
  return out;
}

std::string FormatTimeSpan2(const TimeSpan& span) {
  TimeSpan s = RoundedUp(span);
  if (s.TotalDays() < 1) return engine::Format("{0:D2}:{1:D2}:{2:D2}", s.Hours(), s.Minutes(), s.Seconds());
  return FormatTimeSpan(s);
}

}  // namespace OVFramework::Utilities::TimeSpanExtensions
