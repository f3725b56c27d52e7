#pragma once
// Remote configuration: one JSON object of roots downloaded from the configured address and kept in an
// enciphered cache file. Services read their settings records through Get<T>(root, default): the first
// read of a root (as a type) is kept for the run; a root missing from the configuration gives the
// default. Downloaded roots that were not read yet apply at once, the others at the next run.
#include <any>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "game/core/Manager.h"
#include "game/services/ConfigJson.h"

namespace engine {
struct HttpResponse;
}

namespace OVFramework::Services {

class RemoteConfig : public Core::Manager<RemoteConfig> {
 public:
  static constexpr int TimeoutMs = 5000;
  static constexpr std::size_t MaxDocumentBytes = 1u << 20;  // of a download or the cache file

  void Awake() override;
  // Downloads once at start when a server address is set.
  void Start() override;

  template <class T>
  static T Get(std::string_view rootElement, const T& defaultValue) {
    RemoteConfig* instance = Instance();
    return instance ? instance->InstanceGet<T>(rootElement, defaultValue) : defaultValue;
  }

  template <class T>
  T InstanceGet(std::string_view rootElement, const T& defaultValue);

  void SyncData();
  void SaveConfig();

  const std::string& ServerURL() const { return serverURL; }
  const std::map<std::string, std::string>& Configs() const { return configs; }
  void SetConfigs(std::map<std::string, std::string> value) { configs = std::move(value); }
  const std::map<std::string, std::map<std::type_index, std::any>>& ConfigsInstance() const {
    return configsInstance;
  }

  // Creates the service on its own object when none exists.
  static void Initialize();

  using Roots = std::map<std::string, std::string>;
  // A downloaded document: each root of the JSON object as JSON text. None unless it is an object.
  static std::optional<Roots> ParseDocument(std::string_view body);
  // The cache file's deciphered text, and the text SaveConfig writes there. Roots that are not texts
  // are skipped (logged); none unless it is an object.
  static std::optional<Roots> ParseCache(std::string_view text);
  static std::string CacheText(const Roots& roots);

  static inline engine::Event<> Changed;
  static inline engine::Event<> Initialized;

 private:
  void LoadCache();
  void OnDownloaded(const engine::HttpResponse& response);

  std::string configFileName = "config.bin";
  std::string configSecret;
  std::string serverURL;
  std::string serverURLTest;
  std::map<std::string, std::string> configs;
  std::map<std::string, std::map<std::type_index, std::any>> configsInstance;
  std::set<std::string> reported;  // roots whose unreadable JSON was logged
  bool syncing = false;
  std::shared_ptr<int> life = std::make_shared<int>(0);  // download callbacks check it
};

template <class T>
T RemoteConfig::InstanceGet(std::string_view rootElement, const T& defaultValue) {
  std::string root(rootElement);
  auto cached = configsInstance.find(root);
  if (cached != configsInstance.end()) {
    auto typed = cached->second.find(typeid(T));
    if (typed != cached->second.end()) return std::any_cast<const T&>(typed->second);
  }
  auto text = configs.find(root);
  if (text == configs.end()) return defaultValue;
  std::vector<std::string> problems;
  std::optional<T> record;
  auto json = nlohmann::json::parse(text->second, nullptr, false);
  if (!json.is_discarded()) record = ConfigJson::Overlay(json, defaultValue, problems);
  std::string key = root + "/" + typeid(T).name();
  if (!record) {
    if (reported.insert(key).second)
      engine::Log::Warning("Remote config root {} is not an object; defaults kept", root);
    return defaultValue;
  }
  if (!problems.empty() && reported.insert(key).second)
    engine::Log::Warning("Remote config root {}: {} member(s) of a wrong type kept their defaults ({})", root,
                         problems.size(), problems.front());
  configsInstance[root][typeid(T)] = *record;
  return *record;
}

}  // namespace OVFramework::Services
