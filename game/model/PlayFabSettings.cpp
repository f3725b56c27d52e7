/*
 * Finds the backend title id and base address, then builds call addresses from them. Load prefers
 * the environment and reads the data folder's file only when the title variable is unset or empty;
 * either source passes the same validity check. A rejected id ends up empty, which makes
 * Configured false.
 */
#include "game/model/PlayFabSettings.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

namespace OVFramework::Framework::PlayFabSDK {
namespace {

constexpr std::size_t kMaxSettingsFile = 64 * 1024;

std::string TitleIdFromFile() {
  auto path = engine::DataFolder::Path() / "backend.json";
  std::error_code error;
  // The file is optional, so its absence is not logged; the failures below are, except a failed
  // read.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxSettingsFile) {
    engine::Log::Error("Backend settings: backend.json is unreadable or too large; ignored");
    return {};
  }
  auto text = engine::Files::ReadAll(path);
  if (!text) return {};
  // With exceptions turned off, broken JSON gives a discarded value that is not an object, so the
  // next test catches it too.
  auto settings = nlohmann::json::parse(*text, nullptr, false);
  if (!settings.is_object() || !settings.contains("titleId") || !settings["titleId"].is_string()) {
    engine::Log::Error("Backend settings: backend.json needs {{\"titleId\": \"...\"}}; ignored");
    return {};
  }
  return settings["titleId"].get<std::string>();
}

}  // namespace

bool PlayFabSettings::IsValidTitleId(std::string_view titleId) {
  if (titleId.empty() || titleId.size() > 32) return false;
  // The cast is needed because std::isalnum is undefined for negative char values.
  for (char c : titleId)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

PlayFabSettings PlayFabSettings::Load() {
  PlayFabSettings settings;
  if (const char* title = std::getenv("VARDOSK_TITLE_ID"); title && *title)
    settings.TitleId = title;
  else
    settings.TitleId = TitleIdFromFile();
  if (!settings.TitleId.empty() && !IsValidTitleId(settings.TitleId)) {
    engine::Log::Error("Backend settings: the title id must be letters and digits; ignored");
    settings.TitleId.clear();
  }
  if (const char* url = std::getenv("VARDOSK_BACKEND_URL"); url && *url) settings.BaseUrl = url;
  return settings;
}

std::string PlayFabSettings::Url(std::string_view call) const {
  std::string base = BaseUrl.empty() ? "https://" + TitleId + ".playfabapi.com" : BaseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Trailing slashes are gone by now, so a base ending in "/" does not produce "//Client/".
  return base + "/Client/" + std::string(call);
}

}  // namespace OVFramework::Framework::PlayFabSDK
