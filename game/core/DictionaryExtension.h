#pragma once
// Typed reads from a parsed JSON object (downloaded manifests, remote settings).
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace OVFramework::Utilities::DictionaryExtension {

// The value's text form; the default when the map is absent, is not an object, lacks the key or holds null.
std::string FetchString(const nlohmann::json* map, std::string_view key, std::string_view defaultValue);
// The value's text form read as a whole int; the default when absent or not such a number ("12a", "1.5").
int FetchInt(const nlohmann::json* map, std::string_view key, int defaultValue);

}  // namespace OVFramework::Utilities::DictionaryExtension
