#include "game/core/SaveValue.h"

#include <cmath>
#include <limits>

#include "game/core/SaveArray.h"
#include "game/core/SaveBool.h"
#include "game/core/SaveNumber.h"
#include "game/core/SaveObject.h"
#include "game/core/SaveString.h"

namespace OVFramework::Core {

namespace {

// Kinds are told apart by their type, which is cheaper than a dynamic cast on the save path.
template <class T>
const T* As(const SaveValue* value, SaveValueType type) {
  return value && value->GetSaveValueType() == type ? static_cast<const T*>(value) : nullptr;
}

// Truncation toward zero that never leaves the target's range: a cast of NaN or of an out-of-range
// double is undefined behaviour.
template <class T>
T Saturate(double value) {
  if (std::isnan(value)) return 0;
  constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
  // 2^63 is exactly representable while INT64_MAX is not; compare against the power of two.
  constexpr double high = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
  if (value <= low) return std::numeric_limits<T>::min();
  if (value >= high) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

}  // namespace

std::unique_ptr<SaveValue> SaveValue::Instantiate(SaveValueType type) {
  switch (type) {
    case SaveValueType::Object:
      return std::make_unique<SaveObject>();
    case SaveValueType::Array:
      return std::make_unique<SaveArray>();
    case SaveValueType::String:
      return std::make_unique<SaveString>();
    case SaveValueType::Number:
      return std::make_unique<SaveNumber>();
    case SaveValueType::Bool:
      return std::make_unique<SaveBool>();
    default:
      return nullptr;
  }
}

std::unique_ptr<SaveValue> SaveValue::From(int value) { return std::make_unique<SaveNumber>(value); }
std::unique_ptr<SaveValue> SaveValue::From(std::int64_t value) { return std::make_unique<SaveNumber>(value); }
std::unique_ptr<SaveValue> SaveValue::From(float value) { return std::make_unique<SaveNumber>(value); }
std::unique_ptr<SaveValue> SaveValue::From(double value) { return std::make_unique<SaveNumber>(value); }
std::unique_ptr<SaveValue> SaveValue::From(bool value) { return std::make_unique<SaveBool>(value); }
std::unique_ptr<SaveValue> SaveValue::From(std::string_view value) {
  return std::make_unique<SaveString>(std::string(value));
}

int SaveValue::AsInt(const SaveValue* value) {
  auto* number = As<SaveNumber>(value, SaveValueType::Number);
  return number ? number->ToInt() : 0;
}

std::int64_t SaveValue::AsLong(const SaveValue* value) {
  auto* number = As<SaveNumber>(value, SaveValueType::Number);
  return number ? number->ToLong() : 0;
}

float SaveValue::AsFloat(const SaveValue* value) {
  auto* number = As<SaveNumber>(value, SaveValueType::Number);
  return number ? number->ToFloat() : 0.0f;
}

double SaveValue::AsDouble(const SaveValue* value) {
  auto* number = As<SaveNumber>(value, SaveValueType::Number);
  return number ? number->Value : 0.0;
}

std::string SaveValue::AsString(const SaveValue* value) {
  auto* text = As<SaveString>(value, SaveValueType::String);
  return text ? text->Value : std::string();
}

bool SaveValue::AsBool(const SaveValue* value) {
  auto* flag = As<SaveBool>(value, SaveValueType::Bool);
  return flag ? flag->Value : false;
}

int SaveNumber::ToInt() const { return Saturate<int>(Value); }
std::int64_t SaveNumber::ToLong() const { return Saturate<std::int64_t>(Value); }

float SaveNumber::ToFloat() const {
  if (std::isnan(Value)) return 0.0f;
  constexpr double high = std::numeric_limits<float>::max();
  if (Value > high) return std::numeric_limits<float>::max();
  if (Value < -high) return -std::numeric_limits<float>::max();
  return static_cast<float>(Value);
}

}  // namespace OVFramework::Core
