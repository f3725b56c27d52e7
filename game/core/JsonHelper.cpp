/*
 * Prints and parses JSON so that malformed input gives a fallback value instead of an exception.
 */
#include "game/core/JsonHelper.h"

namespace OVFramework::Utilities {

std::string JsonHelper::ToJson(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> JsonHelper::ObjectFromJson(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // The final false makes a syntax error return a discarded value rather than throw.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

nlohmann::json JsonHelper::DictionaryFromJson(std::string_view text) {
  auto parsed = ObjectFromJson(text);
  // Valid JSON of another kind, such as [1], also ends as an empty object.
  return parsed && parsed->is_object() ? *parsed : nlohmann::json::object();
}

nlohmann::json JsonHelper::ListFromJson(std::string_view text) {
  auto parsed = ObjectFromJson(text);
  return parsed && parsed->is_array() ? *parsed : nlohmann::json::array();
}

}  // namespace OVFramework::Utilities
