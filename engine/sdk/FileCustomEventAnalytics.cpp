/*
 * Keeps each custom event in memory and appends it to a JSON lines file, whose path is resolved at
 * each write.
 */
#include "engine/sdk/FileCustomEventAnalytics.h"

#include "engine/platform/DataFolder.h"
#include "engine/sdk/JsonLines.h"

namespace engine {

std::filesystem::path FileCustomEventAnalytics::File() const {
  return file.empty() ? DataFolder::Path() / kDefaultFileName : file;
}

void FileCustomEventAnalytics::CustomEvent(std::string_view name, const Parameters& parameters) {
  events.push_back({std::string(name), parameters});
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // The visit stores each value with its own type, so an integer is not written as a quoted
  // string.
  for (auto& [key, value] : parameters)
    std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
  JsonLines(File()).Append({{"time", JsonLines::UtcStamp()}, {"event", name}, {"params", params}});
}

}  // namespace engine
