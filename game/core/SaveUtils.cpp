/*
 * Turns dates, durations and vectors into arrays of numbers and back. The savers fix the order of
 * the items, and the loaders pick them out by the same positions, so the two sides must change
 * together. Dates and durations must have the exact item count and pass a range check before they
 * are used, while vectors are read more leniently. Dates and durations may also come as a single
 * number, taken as ticks.
 */
#include "game/core/SaveUtils.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "game/core/SaveArray.h"
#include "game/core/SaveNumber.h"

namespace OVFramework::Core {

namespace {

// An array of exactly `count` numbers, or null.
const SaveArray* NumberArray(const SaveValue* value, int count) {
  // The cast of a null pointer gives null, so an absent value needs no check of its own.
  auto* array = dynamic_cast<const SaveArray*>(value);
  if (!array || array->Count() != count) return nullptr;
  // AsInt turns an item that is not a number into 0, which could pass for a real hour or minute,
  // so such arrays are refused here.
  for (int i = 0; i < count; ++i)
    if (!dynamic_cast<const SaveNumber*>((*array)[i])) return nullptr;
  return array;
}

}  // namespace

std::unique_ptr<SaveValue> SaveUtils::SaveDateTime(const DateTime& date) {
  if (date.Kind() != DateTimeKind::Utc) throw std::invalid_argument("DateTime Should be UTC");
  // Milliseconds are the finest part written; any finer remainder of the date is lost.
  auto array = std::make_unique<SaveArray>();
  array->Add(date.Year());
  array->Add(date.Month());
  array->Add(date.Day());
  array->Add(date.Hour());
  array->Add(date.Minute());
  array->Add(date.Second());
  array->Add(date.Millisecond());
  return array;
}

DateTime SaveUtils::LoadDateTime(const SaveValue* value, const DateTime& defaultValue) {
  if (auto* number = dynamic_cast<const SaveNumber*>(value)) {
    if (auto date = DateTime::TryFromTicks(number->ToLong(), DateTimeKind::Utc)) return *date;
    engine::Log::Warning("Saved date has a tick count out of range; using the default");
    return defaultValue;
  }
  if (dynamic_cast<const SaveArray*>(value)) {
    if (auto* array = NumberArray(value, 7)) {
      int parts[7];
      // Fractions are cut off and huge values saturate, so 12.7 counts as 12 and 1e12 is left for
      // TryCreate to judge.
      for (int i = 0; i < 7; ++i) parts[i] = SaveValue::AsInt((*array)[i]);
      if (auto date = DateTime::TryCreate(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5],
                                          parts[6], DateTimeKind::Utc))
        return *date;
    }
    engine::Log::Warning("Saved date is not a valid date; using the default");
  }
  // An absent value or one of another kind gets here without a warning.
  return defaultValue;
}

std::unique_ptr<SaveValue> SaveUtils::SaveTimeSpan(const TimeSpan& span) {
  auto array = std::make_unique<SaveArray>();
  array->Add(span.Days());
  array->Add(span.Hours());
  array->Add(span.Minutes());
  array->Add(span.Seconds());
  array->Add(span.Milliseconds());
  return array;
}

TimeSpan SaveUtils::LoadTimeSpan(const SaveValue* value) {
  if (auto* number = dynamic_cast<const SaveNumber*>(value)) return TimeSpan(number->ToLong());
  if (dynamic_cast<const SaveArray*>(value)) {
    if (auto* array = NumberArray(value, 5)) {
      // Widened to 64 bits, the type the tick count above has too.
      auto part = [&](int i) { return static_cast<std::int64_t>(SaveValue::AsInt((*array)[i])); };
      if (auto span = TimeSpan::TryFromParts(part(0), part(1), part(2), part(3), part(4))) return *span;
    }
    engine::Log::Warning("Saved duration is not valid; using zero");
  }
  return TimeSpan::Zero();
}

std::unique_ptr<SaveValue> SaveUtils::SaveVector3(const engine::Vector3& v) {
  auto array = std::make_unique<SaveArray>();
  array->Add(v.x);
  array->Add(v.y);
  array->Add(v.z);
  return array;
}

engine::Vector3 SaveUtils::LoadVector3(const SaveValue* value) {
  auto* array = dynamic_cast<const SaveArray*>(value);
  if (!array) return engine::Vector3::zero;
  // Items past the third are ignored, and one that is not a number reads as 0: [1, "a", 3] gives
  // (1, 0, 3).
  if (array->Count() < 3) {
    engine::Log::Warning("Saved vector has fewer than three items; using zero");
    return engine::Vector3::zero;
  }
  return engine::Vector3{SaveValue::AsFloat((*array)[0]), SaveValue::AsFloat((*array)[1]),
                         SaveValue::AsFloat((*array)[2])};
}

void SaveUtils::WarnUnknownEnumName(std::string_view name) {
  // The name came from a file; only its length is worth logging.
  engine::Log::Warning("Saved enumeration value ({} bytes) is not a member name; using the default",
                       name.size());
}

}  // namespace OVFramework::Core
