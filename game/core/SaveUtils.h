#pragma once
// The agreed encodings inside the save tree: dates as seven numbers, durations as five, vectors as three,
// enumeration values by member name. Loading never throws: values that cannot be read give the default
// and a warning.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Vector3.h"
#include "game/core/DateTime.h"
#include "game/core/SaveString.h"
#include "game/core/SaveTag.h"
#include "game/core/TimeSpan.h"

namespace OVFramework::Core {

class SaveValue;

class SaveUtils {
 public:
  // Throws std::invalid_argument("DateTime Should be UTC") for a local or unspecified date.
  static std::unique_ptr<SaveValue> SaveDateTime(const DateTime& date);
  // Seven numbers give that UTC date, a number is a tick count of a UTC date; anything else, and a date
  // that does not exist, gives the default.
  static DateTime LoadDateTime(const SaveValue* value, const DateTime& defaultValue);

  static std::unique_ptr<SaveValue> SaveTimeSpan(const TimeSpan& span);
  // Five numbers (days, hours, minutes, seconds, milliseconds) or a tick count; anything else gives zero.
  static TimeSpan LoadTimeSpan(const SaveValue* value);

  static std::unique_ptr<SaveValue> SaveVector3(const engine::Vector3& v);
  // An array of three numbers; anything else gives the zero vector.
  static engine::Vector3 LoadVector3(const SaveValue* value);

  template <SaveTagEnum E>
  static std::unique_ptr<SaveValue> SaveEnum(E value) {
    return std::make_unique<SaveString>(EnumName(value));
  }
  // A member name of E; an unknown name or any other value gives E's default.
  template <SaveTagEnum E>
  static E LoadEnum(const SaveValue* value) {
    auto* text = dynamic_cast<const SaveString*>(value);
    if (!text) return E{};
    if (auto member = EnumFromName<E>(text->Value)) return *member;
    WarnUnknownEnumName(text->Value);
    return E{};
  }

 private:
  static void WarnUnknownEnumName(std::string_view name);
};

}  // namespace OVFramework::Core
