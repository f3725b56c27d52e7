#pragma once
// A signed duration in 100-nanosecond ticks, the unit of the save file's tick counts.
#include <compare>
#include <cstdint>
#include <optional>

namespace OVFramework::Core {

class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
  static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks(ticks) {}
  // Throws std::out_of_range when the total does not fit.
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);
  // The same without throwing.
  static std::optional<TimeSpan> TryFromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                                              std::int64_t seconds, std::int64_t milliseconds);

  // Fractional inputs are rounded to the nearest millisecond; NaN gives zero and values beyond the range
  // saturate.
  static TimeSpan FromDays(double value) { return FromUnits(value, TicksPerDay); }
  static TimeSpan FromHours(double value) { return FromUnits(value, TicksPerHour); }
  static TimeSpan FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
  static TimeSpan FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
  static TimeSpan FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }
  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

  constexpr std::int64_t Ticks() const { return ticks; }
  // Components: the whole days, then what is left in hours 0..23, minutes, seconds, milliseconds (all
  // carrying the span's sign).
  constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
  constexpr int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
  constexpr int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
  constexpr int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
  constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

  constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
  constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks + other.ticks); }
  constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks - other.ticks); }
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  static TimeSpan FromUnits(double value, std::int64_t ticksPerUnit);

  std::int64_t ticks = 0;
};

}  // namespace OVFramework::Core
