/*
 * Keeps the configuration roots as JSON text, filled first from the enciphered cache and then from
 * a download. Awake copies the settings and loads the cache, Start begins the download, and
 * OnDownloaded merges the result into configs, writes the cache and raises Changed. Failures are
 * logged and leave the configs as they were, so readers fall back to cached roots or their own
 * defaults. Initialized is raised when a sync attempt ends, whether it worked or not.
 */
#include "game/services/RemoteConfig.h"

#include <chrono>
#include <exception>
#include <system_error>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/HttpClient.h"
#include "game/core/SaveFile.h"
#include "game/services/RemoteConfigData.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Services {

namespace {

std::string Trim(std::string_view text) {
  // Text of nothing but white space gives an empty string, which ParseDocument then rejects as
  // invalid JSON.
  auto begin = text.find_first_not_of(" \t\r\n\f\v");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n\f\v");
  return std::string(text.substr(begin, end - begin + 1));
}

std::string RootNames(const std::map<std::string, std::string>& roots) {
  std::string names;
  for (auto& [key, value] : roots) names += (names.empty() ? "" : ", ") + key;
  return names;
}

}  // namespace

void RemoteConfig::Awake() {
  Core::Manager<RemoteConfig>::Awake();
  if (IsDuplicate()) return;
  if (RemoteConfigData* data = RemoteConfigData::Data()) {
    configFileName = data->configFileName;
    configSecret = data->configSecret;
    serverURL = data->serverURL;
    serverURLTest = data->serverURLTest;
  }
  // Must follow the copy above: the cache is found and deciphered with configFileName and
  // configSecret.
  LoadCache();
}

void RemoteConfig::Start() {
  if (IsDuplicate()) return;
  if (!serverURL.empty()) SyncData();
}

void RemoteConfig::Initialize() {
  if (Instance()) return;
  engine::GameObject::Create("OVFramework.Services.RemoteConfig")->AddComponent<RemoteConfig>();
}

void RemoteConfig::LoadCache() {
  if (configSecret.empty()) {
    engine::Log::Info("Remote config cache off: no password is set");
    return;
  }
  auto path = engine::Files::SafeJoin(engine::DataFolder::Path(), configFileName);
  if (!path) return;
  std::error_code error;
  if (!std::filesystem::exists(*path, error)) return;
  // The size is checked before reading, so an oversized file is never loaded into memory. The
  // error_code overload reports failure without throwing.
  auto size = std::filesystem::file_size(*path, error);
  if (error || size > MaxDocumentBytes) {
    engine::Log::Warning("Remote config cache {} ignored: too large or unreadable", configFileName);
    return;
  }
  std::string text;
  try {
    // Reading can throw, for example on a file that does not decipher. That is treated like having
    // no cache, and the service goes on with empty configs.
    text = Core::SaveFile(configFileName, engine::DataFolder::Path()).Read(configSecret);
  } catch (const std::exception& e) {
    engine::Log::Warning("Remote config cache {} unreadable ({}); starting empty", configFileName, e.what());
    return;
  }
  auto loaded = ParseCache(text);
  if (!loaded) {
    engine::Log::Warning("Remote config cache {} holds no JSON object; starting empty", configFileName);
    return;
  }
  configs = std::move(*loaded);
}

std::optional<RemoteConfig::Roots> RemoteConfig::ParseCache(std::string_view text) {
  // With exceptions switched off, bad JSON comes back as a discarded value, which the next line
  // tests.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  Roots loaded;
  for (auto& [key, value] : json.items()) {
    if (value.is_string())
      loaded[key] = value.get<std::string>();
    else
      engine::Log::Warning("Remote config cache: root {} is not a text; skipped", key);
  }
  return loaded;
}

std::string RemoteConfig::CacheText(const Roots& roots) {
  nlohmann::json object = nlohmann::json::object();
  for (auto& [key, value] : roots) object[key] = value;
  // The replace handler substitutes invalid UTF-8; the default one would throw from dump.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<RemoteConfig::Roots> RemoteConfig::ParseDocument(std::string_view body) {
  auto json = nlohmann::json::parse(Trim(body), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  Roots roots;
  // Each value is dumped back to JSON text because InstanceGet parses it again. A text root abc is
  // therefore kept with its quotes, as "abc".
  for (auto& [key, value] : json.items())
    roots[key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return roots;
}

void RemoteConfig::SaveConfig() {
  if (configSecret.empty()) return;
  try {
    Core::SaveFile(configFileName, engine::DataFolder::Path()).Write(configSecret, CacheText(configs));
  } catch (const std::exception& e) {
    engine::Log::Warning("Remote config cache {} not written: {}", configFileName, e.what());
  }
}

void RemoteConfig::SyncData() {
  if (serverURL.empty()) {
    engine::Log::Warning("Remote config: no server address is set");
    Initialized();
    return;
  }
  // The callback may arrive after this component is destroyed. The weak pointer expires together
  // with life, so the captured this is not touched then.
  std::weak_ptr<int> alive = life;
  ServicePlatform::Http().Get(serverURL, {}, std::chrono::milliseconds(TimeoutMs),
                              [this, alive](const engine::HttpResponse& response) {
                                if (!alive.expired()) OnDownloaded(response);
                              });
}

void RemoteConfig::OnDownloaded(const engine::HttpResponse& response) {
  bool success = response.Received() && response.status >= 200 && response.status < 300;
  if (!success) {
    engine::Log::Warning("Remote config download failed: {}",
                         response.Received() ? "HTTP " + std::to_string(response.status) : response.error);
  } else if (response.body.size() > MaxDocumentBytes) {
    engine::Log::Warning("Remote config download failed: the document is too large");
    success = false;
  } else {
    auto roots = ParseDocument(response.body);
    if (!roots) {
      engine::Log::Warning("Remote config download failed: the document is not a JSON object");
      success = false;
    } else {
      // Merges instead of replacing: cached roots A and B with a download of B and C leave the old
      // A and the new B and C.
      for (auto& [key, value] : *roots) configs[key] = value;
      // Root names only: the roots may hold credentials.
      engine::Log::Info("Remote config updated: {}", RootNames(*roots));
      SaveConfig();
      // Raised after configs is updated, so a listener that reads a root not yet read gets the
      // downloaded value.
      Changed();
    }
  }
  // Reached on failure too, so code waiting for the first sync is not held up by a bad download.
  Initialized();
}

}  // namespace OVFramework::Services
