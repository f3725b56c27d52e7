/*
 * Converts between Core::DateTime and fixed-width ISO 8601 text. The formatters pad each field
 * with zeros, and the parsers take only that same width and punctuation. Parsing checks the length
 * and separators first, then reads the fields through Digits, and leaves the calendar check to
 * TryCreate.
 */
#include "game/services/IsoDate.h"

#include <charconv>

#include <fmt/format.h>

namespace OVFramework::Services::IsoDate {

namespace {

// Accepts digits alone, so a sign or a space fails, and writes out only on success. "07" gives 0,
// then 0 * 10 + 7 = 7.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  out = value;
  return true;
}

}  // namespace

// Writes the fields as they stand without converting the zone, so the caller must pass a UTC time.
// Fractions of a second are dropped.
std::string FormatUtc(const Core::DateTime& utc) {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.Year(), utc.Month(), utc.Day(), utc.Hour(),
                     utc.Minute(), utc.Second());
}

std::string FormatDay(const Core::DateTime& utc) {
  return fmt::format("{:04}-{:02}-{:02}", utc.Year(), utc.Month(), utc.Day());
}

std::optional<Core::DateTime> ParseDay(std::string_view text) {
  int y, m, d;
  // The length test must stay first, since it keeps the fixed indexes in range. Year "0000" passes
  // Digits and is turned away by y < 1.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 0, 4, y) ||
      !Digits(text, 5, 2, m) || !Digits(text, 8, 2, d) || y < 1)
    return std::nullopt;
  return Core::DateTime::TryCreate(y, m, d, 0, 0, 0, 0, Core::DateTimeKind::Utc);
}

std::optional<Core::DateTime> ParseUtc(std::string_view text) {
  int y, mo, d, h, mi, s;
  // An offset such as "+00:00" or fractional seconds fails here, because only 20 characters ending
  // in 'Z' pass.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z' || !Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) ||
      !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) ||
      !Digits(text, 17, 2, s) || y < 1)
    return std::nullopt;
  return Core::DateTime::TryCreate(y, mo, d, h, mi, s, 0, Core::DateTimeKind::Utc);
}

}  // namespace OVFramework::Services::IsoDate
