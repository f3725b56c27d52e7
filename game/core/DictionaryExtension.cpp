/*
 * Reads values from a JSON object by turning them into text first and, for integers, parsing that
 * text, so 12 and "12" give the same int. Missing data and text that does not parse lead to the
 * caller's default.
 */
#include "game/core/DictionaryExtension.h"

#include <charconv>
#include <optional>

#include "engine/base/Format.h"

namespace OVFramework::Utilities::DictionaryExtension {

namespace {

std::optional<std::string> TextForm(const nlohmann::json* map, std::string_view key) {
  if (!map || !map->is_object()) return std::nullopt;
  auto found = map->find(key);
  if (found == map->end() || found->is_null()) return std::nullopt;
  const nlohmann::json& value = *found;
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
  if (value.is_number_float()) return engine::FormatNumber(value.get<double>(), "");
  // Arrays and objects become compact JSON; invalid UTF-8 is replaced, where the default handler
  // would throw.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string FetchString(const nlohmann::json* map, std::string_view key, std::string_view defaultValue) {
  auto text = TextForm(map, key);
  return text ? *text : std::string(defaultValue);
}

int FetchInt(const nlohmann::json* map, std::string_view key, int defaultValue) {
  auto text = TextForm(map, key);
  if (!text) return defaultValue;
  std::string_view s = *text;
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  // from_chars takes a minus sign but no plus, so " +7 " only becomes 7 after this step.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Overflow shows up in error and leftover characters in end, so 3000000000 also gives the
  // default.
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return defaultValue;
  return value;
}

}  // namespace OVFramework::Utilities::DictionaryExtension
