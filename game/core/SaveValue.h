#pragma once
// A node of the save tree. Parents own their children; a null pointer stands for an absent value.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/SaveValueType.h"

namespace OVFramework::Core {

class IBinarizable;

class SaveValue {
 public:
  virtual ~SaveValue() = default;

  virtual SaveValueType GetSaveValueType() const = 0;
  // For logs and debugging only: objects and arrays as JSON, numbers in their shortest form, bools "1"/"0".
  virtual std::string ToString() const = 0;

  // A new empty value of the kind (Object, Array, String "", Number 0, Bool false); null for any other.
  static std::unique_ptr<SaveValue> Instantiate(SaveValueType type);

  // Conversions into a value.
  static std::unique_ptr<SaveValue> From(int value);
  static std::unique_ptr<SaveValue> From(std::int64_t value);
  static std::unique_ptr<SaveValue> From(float value);
  static std::unique_ptr<SaveValue> From(double value);
  static std::unique_ptr<SaveValue> From(bool value);
  static std::unique_ptr<SaveValue> From(std::string_view value);
  static std::unique_ptr<SaveValue> From(const char* value) {
    return From(std::string_view(value ? value : ""));
  }

  // Conversions out of a value: 0, "" or false for an absent value or another kind. Numbers are truncated
  // toward zero; NaN gives 0 and values beyond the target's range saturate, since files may hold anything.
  static int AsInt(const SaveValue* value);
  static std::int64_t AsLong(const SaveValue* value);
  static float AsFloat(const SaveValue* value);
  static double AsDouble(const SaveValue* value);
  static std::string AsString(const SaveValue* value);
  static bool AsBool(const SaveValue* value);

  // The value's binary form, when its kind has one (every kind here does).
  virtual const IBinarizable* Binary() const { return nullptr; }
  IBinarizable* Binary() { return const_cast<IBinarizable*>(static_cast<const SaveValue*>(this)->Binary()); }

 protected:
  SaveValue() = default;
};

}  // namespace OVFramework::Core
