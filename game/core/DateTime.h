#pragma once
// A calendar date and time in 100-nanosecond ticks since 0001-01-01 00:00:00, with a kind telling
// whether it is UTC, local or unspecified. Comparisons look at the ticks only.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/TimeSpan.h"

namespace OVFramework::Core {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  // Throw std::out_of_range for a date that does not exist.
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

  // The same without throwing.
  static std::optional<DateTime> TryCreate(int year, int month, int day, int hour, int minute, int second,
                                           int millisecond, DateTimeKind kind);
  static std::optional<DateTime> TryFromTicks(std::int64_t ticks, DateTimeKind kind);
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
  // The system clock, unaffected by the game's injectable clock (see AppDateTime).
  static DateTime SystemUtcNow();

  std::int64_t Ticks() const { return ticks; }
  DateTimeKind Kind() const { return kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks / TimeSpan::TicksPerMillisecond) % 1000); }
  int DayOfYear() const;
  DayOfWeek GetDayOfWeek() const { return static_cast<DayOfWeek>((ticks / TimeSpan::TicksPerDay + 1) % 7); }
  DateTime Date() const { return DateTime(ticks - ticks % TimeSpan::TicksPerDay, kind); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks % TimeSpan::TicksPerDay); }

  // Results outside the calendar's range saturate at its ends.
  DateTime Add(TimeSpan span) const;
  DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
  DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
  DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
  DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
  DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks - other.ticks); }

  // Conversions through the system's local time zone; a UTC date is not changed by ToUniversalTime, a
  // local one not by ToLocalTime, and an unspecified one counts as local or UTC respectively.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks, kind); }

  bool operator==(const DateTime& other) const { return ticks == other.ticks; }
  std::strong_ordering operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }

  // "yyyy-MM-dd HH:mm:ss.fff", for logs and tests.
  std::string ToString() const;

 private:
  void CivilDate(int& year, int& month, int& day) const;

  std::int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
};

}  // namespace OVFramework::Core
