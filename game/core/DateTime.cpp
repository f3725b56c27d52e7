/*
 * Converts between calendar fields and a single tick count, and does the arithmetic and time zone
 * conversion on that count. TryCreate turns a checked date into ticks and CivilDate reverses it
 * for the Year, Month and Day getters. The constructors and TryFromTicks refuse ticks outside 0 to
 * MaxTicks, while computed results pass through Clamp first and so stop at the calendar's ends
 * instead of throwing.
 */
#include "game/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace OVFramework::Core {

namespace {

// Row 1 is for leap years. Entry m - 1 is the number of days before month m, and entry 12 is the
// length of the year.
constexpr int kCumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

// Days from 0001-01-01 to the first day of `year`.
std::int64_t DaysBeforeYear(int year) {
  // Counts the whole years before this one plus their leap days: for year 5, y = 4 gives 1460 + 1
  // = 1461.
  std::int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// Offset of local time from UTC at the given UTC instant, from the C library's time zone rules.
std::int64_t LocalOffsetTicks(std::int64_t utcTicks) {
  std::int64_t seconds = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  // An instant the C library cannot convert is treated as having no offset.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

std::int64_t Clamp(std::int64_t ticks) {
  if (ticks < 0) return 0;
  if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
  return ticks;
}

}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  const int* table = kCumulativeDays[IsLeapYear(year) ? 1 : 0];
  return table[month] - table[month - 1];
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (millisecond < 0 || millisecond > 999) return std::nullopt;
  // For 2024-03-01 the leap row adds 60 days for January and February, and day - 1 adds none.
  std::int64_t days = DaysBeforeYear(year) + kCumulativeDays[IsLeapYear(year) ? 1 : 0][month - 1] + day - 1;
  std::int64_t ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                       minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                       millisecond * TimeSpan::TicksPerMillisecond;
  return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::TryFromTicks(std::int64_t ticks, DateTimeKind kind) {
  if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
  // Fills the fields directly, as the range is already checked and the public constructor would
  // throw.
  DateTime result;
  result.ticks = ticks;
  result.kind = kind;
  return result;
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
  auto made = TryCreate(year, month, day, hour, minute, second, millisecond, kind);
  if (!made)
    throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
  *this = *made;
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks(ticks), kind(kind) {
  if (ticks < 0 || ticks > MaxTicks)
    throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime DateTime::SystemUtcNow() {
  // The system clock counts from the Unix epoch, so after conversion to 100-nanosecond units only
  // UnixEpochTicks has to be added.
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ticks =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
  return DateTime(Clamp(UnixEpochTicks + ticks.count()), DateTimeKind::Utc);
}

void DateTime::CivilDate(int& year, int& month, int& day) const {
  std::int64_t n = ticks / TimeSpan::TicksPerDay;
  // 400-, 100-, 4- and 1-year cycles of the Gregorian calendar.
  std::int64_t y400 = n / 146097;
  n -= y400 * 146097;
  std::int64_t y100 = n / 36524;
  // The last day of a 400-year cycle has n = 146096, and 146096 / 36524 is 4; it still belongs to
  // the fourth century, number 3.
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524;
  std::int64_t y4 = n / 1461;
  n -= y4 * 1461;
  std::int64_t y1 = n / 365;
  // The same happens on the last day of a leap year: for 0004-12-31, n = 1460 gives 4. Capped to 3
  // it leaves n = 365, and the table then yields month 12 and day 365 - 335 + 1 = 31.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  // The cycles count completed years, and the calendar starts at year 1.
  year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  const int* table = kCumulativeDays[IsLeapYear(year) ? 1 : 0];
  int m = 1;
  while (m < 12 && n >= table[m]) ++m;
  month = m;
  day = static_cast<int>(n - table[m - 1] + 1);
}

int DateTime::Year() const {
  int y, m, d;
  CivilDate(y, m, d);
  return y;
}

int DateTime::Month() const {
  int y, m, d;
  CivilDate(y, m, d);
  return m;
}

int DateTime::Day() const {
  int y, m, d;
  CivilDate(y, m, d);
  return d;
}

int DateTime::DayOfYear() const {
  int y = Year();
  // The difference is zero-based, so 1 January needs the added 1.
  return static_cast<int>(ticks / TimeSpan::TicksPerDay - DaysBeforeYear(y)) + 1;
}

DateTime DateTime::Add(TimeSpan span) const {
  std::int64_t sum = 0;
  // A sum that overflows has wrapped and is useless, so the sign of the span picks the end to stop
  // at.
  if (__builtin_add_overflow(ticks, span.Ticks(), &sum)) sum = span.Ticks() < 0 ? 0 : MaxTicks;
  return DateTime(Clamp(sum), kind);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  // Local to UTC: the offset is looked up at the approximate instant, then once more at the corrected one
  // so that dates near a daylight-saving change land on the right side.
  std::int64_t guess = ticks - LocalOffsetTicks(ticks);
  std::int64_t utc = ticks - LocalOffsetTicks(guess);
  // Near either end of the calendar the offset can push the result out of range, which the
  // constructor would reject.
  return DateTime(Clamp(utc), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  return DateTime(Clamp(ticks + LocalOffsetTicks(ticks)), DateTimeKind::Local);
}

std::string DateTime::ToString() const {
  int y, m, d;
  CivilDate(y, m, d);
  // The text takes 23 characters plus the terminator, as years have at most four digits.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, Hour(), Minute(),
                Second(), Millisecond());
  return buffer;
}

}  // namespace OVFramework::Core
