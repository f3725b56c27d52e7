/*
 * Reads typed fields out of a parsed JSON object and remembers in one flag whether anything was
 * wrong. The typed getters go through Find, which stops looking once the flag is down, so a caller
 * can read a run of fields and test Ok once at the end. Until that test passes, a returned default
 * may mean either an absent field or a failure. The static helpers, SaturatedInt and ParseIso8601,
 * touch no reader and report failure through an empty optional.
 */
#include "game/model/PlayFabJsonReader.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace OVFramework::Framework::PlayFabSDK {
namespace {

using nlohmann::json;

// Reads exactly count digits, without sign or spaces, and checks the length itself. On false, out
// may hold a partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

// Only a reference is kept, so the JSON value must outlive the reader and the pointers that Object
// and Array return.
PlayFabJsonReader::PlayFabJsonReader(const json& value) : value(value), ok(value.is_object()) {}

const json* PlayFabJsonReader::Find(std::string_view key, bool required) {
  if (!ok) return nullptr;
  auto it = value.find(key);
  if (it == value.end() || it->is_null()) {
    if (required) ok = false;
    return nullptr;
  }
  return &*it;
}

std::string PlayFabJsonReader::String(std::string_view key, bool required) {
  const json* field = Find(key, required);
  if (!field) return {};
  if (!field->is_string()) {
    ok = false;
    return {};
  }
  return field->get<std::string>();
}

std::optional<int> PlayFabJsonReader::SaturatedInt(const json& value) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  // Must come before is_number_integer, which is also true for unsigned values: one above the
  // signed 64-bit range would turn negative there. 3000000000 gives 2147483647.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    return number > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<int>(number);
  }
  if (value.is_number_integer())
    return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), kMin, kMax));
  return std::nullopt;
}

int PlayFabJsonReader::Int(std::string_view key, bool required) {
  const json* field = Find(key, required);
  if (!field) return 0;
  auto number = SaturatedInt(*field);
  if (!number) ok = false;
  return number.value_or(0);
}

std::uint32_t PlayFabJsonReader::UInt(std::string_view key, bool required) {
  const json* field = Find(key, required);
  if (!field) return 0;
  // 5000000000 gives 4294967295. A negative number becomes 0 without failing the reader, while a
  // float such as 1.0 fails it.
  if (field->is_number_unsigned()) {
    auto number = field->get<std::uint64_t>();
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(number, std::numeric_limits<std::uint32_t>::max()));
  }
  if (field->is_number_integer()) return 0;  // negative
  ok = false;
  return 0;
}

std::int64_t PlayFabJsonReader::Version(std::string_view key, bool required) {
  const json* field = Find(key, required);
  if (!field) return 0;
  // The minimum is taken in unsigned 64 bits, before the cast, so the result cannot come out
  // negative.
  if (field->is_number_unsigned())
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(field->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
  if (field->is_number_integer()) return 0;  // negative
  ok = false;
  return 0;
}

bool PlayFabJsonReader::Bool(std::string_view key, bool required) {
  const json* field = Find(key, required);
  if (!field) return false;
  if (!field->is_boolean()) {
    ok = false;
    return false;
  }
  return field->get<bool>();
}

const json* PlayFabJsonReader::Object(std::string_view key, bool required) {
  const json* field = Find(key, required);
  // A null pointer alone does not tell absent from wrong type; Ok does. An empty object passes and
  // is returned.
  if (field && !field->is_object()) {
    ok = false;
    return nullptr;
  }
  return field;
}

const json* PlayFabJsonReader::Array(std::string_view key, bool required) {
  const json* field = Find(key, required);
  if (field && !field->is_array()) {
    ok = false;
    return nullptr;
  }
  return field;
}

std::optional<Core::DateTime> PlayFabJsonReader::Date(std::string_view key, bool required) {
  const json* field = Find(key, required);
  if (!field) return std::nullopt;
  std::optional<Core::DateTime> date;
  if (field->is_string()) date = ParseIso8601(field->get_ref<const std::string&>());
  // Covers both a value that is no string and a string that does not parse.
  if (!date) ok = false;
  return date;
}

std::optional<Core::DateTime> PlayFabJsonReader::ParseIso8601(std::string_view text) {
  int year, month, day, hour, minute, second;
  // The length test guards the direct indexing up to text[16]. The fixed part is 19 characters, as
  // in 2024-05-06T12:00:00.
  if (text.size() < 19 || !Digits(text, 0, 4, year) || text[4] != '-' || !Digits(text, 5, 2, month) ||
      text[7] != '-' || !Digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
      !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' ||
      !Digits(text, 17, 2, second))
    return std::nullopt;
  std::size_t at = 19;
  std::int64_t fraction = 0;  // in ticks of 100 ns
  if (at < text.size() && text[at] == '.') {
    ++at;
    std::int64_t scale = Core::TimeSpan::TicksPerSecond;
    std::size_t first = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      // Each digit is worth a tenth of the one before: .25 adds 2000000 and then 500000 ticks.
      // From the eighth digit on the scale is 0, so further digits are accepted but add nothing.
      scale /= 10;
      fraction += (text[at] - '0') * scale;
      ++at;
    }
    // A point must be followed by at least one digit.
    if (at == first) return std::nullopt;
  }
  std::int64_t offsetMinutes = 0;
  if (at < text.size()) {
    char zone = text[at];
    if ((zone == 'Z' || zone == 'z') && at + 1 == text.size()) {
      at = text.size();
    } else if ((zone == '+' || zone == '-') && text.size() == at + 6 && text[at + 3] == ':') {
      int hours, minutes;
      if (!Digits(text, at + 1, 2, hours) || !Digits(text, at + 4, 2, minutes) || hours > 23 || minutes > 59)
        return std::nullopt;
      offsetMinutes = (hours * 60 + minutes) * (zone == '+' ? 1 : -1);
    } else {
      return std::nullopt;
    }
  }
  auto date = Core::DateTime::TryCreate(year, month, day, hour, minute, second, 0, Core::DateTimeKind::Utc);
  if (!date) return std::nullopt;
  // The offset is subtracted to reach UTC: 12:00 at +02:00 has 120 offset minutes and becomes
  // 10:00. This can cross a day or the ends of the date range, hence the checked conversion.
  std::int64_t ticks = date->Ticks() + fraction - offsetMinutes * Core::TimeSpan::TicksPerMinute;
  return Core::DateTime::TryFromTicks(ticks, Core::DateTimeKind::Utc);
}

}  // namespace OVFramework::Framework::PlayFabSDK
