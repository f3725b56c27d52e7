#pragma once
// Settings records from remote JSON: the members that are present and of the field's type replace the
// field; everything else keeps the caller's default and is reported. Records list their fields once in
// Fields(v), the same list the asset loader reads. Numbers out of a field's range count as wrong types.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldCopy.h"

namespace OVFramework::Services::ConfigJson {

template <class T>
bool Read(const nlohmann::json& value, T& out, const std::string& where, std::vector<std::string>& problems);

class OverlayReader {
 public:
  OverlayReader(const nlohmann::json& object, std::vector<std::string>& problems, std::string prefix)
      : object(object), problems(problems), prefix(std::move(prefix)) {}

  template <class F>
  void operator()(const char* name, F& field, unsigned /*flags*/ = 0) {
    auto it = object.find(name);
    if (it == object.end()) return;
    Read(*it, field, prefix + name, problems);
  }

 private:
  const nlohmann::json& object;
  std::vector<std::string>& problems;
  std::string prefix;
};

template <class T>
bool Read(const nlohmann::json& value, T& out, const std::string& where, std::vector<std::string>& problems) {
  auto wrong = [&](const char* expected) {
    problems.push_back(where + ": expected " + expected);
    return false;
  };
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return wrong("true or false");
    out = value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    using L = std::numeric_limits<T>;
    if (value.is_number_integer()) {
      if (value.is_number_unsigned()) {
        auto v = value.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(L::max())) return wrong("a whole number in range");
        out = static_cast<T>(v);
      } else {
        auto v = value.get<long long>();
        if (v < static_cast<long long>(L::min()) || v > static_cast<long long>(L::max()))
          return wrong("a whole number in range");
        out = static_cast<T>(v);
      }
    } else if (value.is_number_float()) {
      double v = value.get<double>();
      if (!std::isfinite(v) || v != std::floor(v) || v < static_cast<double>(L::min()) ||
          v > static_cast<double>(L::max()))
        return wrong("a whole number in range");
      out = static_cast<T>(v);
    } else {
      return wrong("a whole number");
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return wrong("a number");
    double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
      return wrong("a number in range");
    out = static_cast<T>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return wrong("a string");
    out = value.get<std::string>();
  } else if constexpr (engine::detail::IsVector<T>::value) {
    if (!value.is_array()) return wrong("an array");
    T list;
    for (std::size_t i = 0; i < value.size(); ++i) {
      typename T::value_type element{};
      if (Read(value[i], element, where + "[" + std::to_string(i) + "]", problems))
        list.push_back(std::move(element));
    }
    out = std::move(list);
  } else if constexpr (engine::detail::HasFields<T>) {
    if (!value.is_object()) return wrong("an object");
    OverlayReader reader(value, problems, where + ".");
    out.Fields(reader);
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be read from remote JSON");
  }
  return true;
}

// Overlays `json` (which must be an object) onto a copy of `defaults`; nullopt when it is not an object.
template <class T>
std::optional<T> Overlay(const nlohmann::json& json, const T& defaults, std::vector<std::string>& problems) {
  if (!json.is_object()) return std::nullopt;
  T record = defaults;
  OverlayReader reader(json, problems, "");
  record.Fields(reader);
  return record;
}

}  // namespace OVFramework::Services::ConfigJson
