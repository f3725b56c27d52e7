#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace OVFramework::Utilities {

class JsonHelper {
 public:
  static std::string ToJson(const nlohmann::json& value);
  // Null for an absent (empty) text or one that is not JSON.
  static std::optional<nlohmann::json> ObjectFromJson(std::string_view text);
  // The parsed object, else an empty object.
  static nlohmann::json DictionaryFromJson(std::string_view text);
  // The parsed array, else an empty array.
  static nlohmann::json ListFromJson(std::string_view text);
};

}  // namespace OVFramework::Utilities
