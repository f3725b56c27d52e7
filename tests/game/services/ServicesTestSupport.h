#pragma once
// Shared fixture of the services tests: a stepped world over the real assets (or a temporary assets
// folder), a temporary data folder and key/value store, fresh SDK stand-ins, an injected UTC clock, an
// HTTP client whose replies are drained in the frame's input phase, a capturing hub logger and a log
// capture.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/sdk/Sdks.h"
#include "game/core/AppDateTime.h"
#include "game/services/Analystics/CrashReportingInit.h"
#include "game/services/Analystics/OVA.h"
#include "game/services/Promotion/Crosspromotion.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ServicePlatform.h"
#include "game/services/ServiceTypes.h"

namespace servicestest {

using OVFramework::Core::DateTime;
using OVFramework::Core::DateTimeKind;
using OVFramework::Services::Analystics::AnalyticsParams;
using OVFramework::Services::Analystics::AnalyticsValue;

// Every event the hub hands out, in order.
class RecordingLogger : public OVFramework::Services::Analystics::IAnalysticsLogger {
 public:
  struct Event {
    std::string id;
    std::optional<AnalyticsParams> parameters;
    std::string Text(const std::string& key) const {
      if (!parameters) return "<none>";
      for (auto& [k, v] : *parameters)
        if (k == key)
          return std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v);
      return "<absent>";
    }
  };
  bool Availiable() override { return true; }
  void Initialize() override {}
  void LogEvent(std::string_view id, const std::optional<AnalyticsParams>& parameters, bool) override {
    events.push_back({std::string(id), parameters});
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (auto& e : events) ids.push_back(e.id);
    return ids;
  }
  int Count(const std::string& id) const {
    int n = 0;
    for (auto& e : events) n += e.id == id;
    return n;
  }
  std::vector<Event> events;
};

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    log = std::make_unique<engine::LogCapture>(engine::LogLevel::Debug);
    root = std::filesystem::temp_directory_path() /
           ("vardosk-services-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
    dataFolder = root / "data";
    std::filesystem::create_directories(dataFolder);
    engine::DataFolder::SetOverride(dataFolder);
    engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(dataFolder / "prefs.json"));
    engine::Sdks::ResetAll();
    OVFramework::Services::ServicePlatform::Reset();
    OVFramework::Services::Analystics::OVA::ClearPreRegistered();
    OVFramework::Services::Analystics::CrashReportingInit::ResetReady();
    OVFramework::Services::Promotion::Crosspromotion::SetTitleDataSource(nullptr);
    OVFramework::Services::RegisterServiceTypes();
    SetUtcNow(DateTime(2027, 3, 1, 10, 0, 0, 0, DateTimeKind::Utc));
    engine::HttpClient::Options options;
    options.dispatcher = &dispatcher;
    http = std::make_unique<engine::HttpClient>(options);
    OVFramework::Services::ServicePlatform::SetHttp(http.get());
  }

  void TearDown() override {
    world.reset();
    http.reset();
    OVFramework::Services::ServicePlatform::Reset();
    OVFramework::Services::Promotion::Crosspromotion::SetTitleDataSource(nullptr);
    OVFramework::Services::Analystics::OVA::ClearPreRegistered();
    engine::Sdks::ResetAll();
    OVFramework::Core::AppDateTime::SetSource({});
    engine::KeyValueStore::SetDefault(nullptr);
    engine::DataFolder::SetOverride({});
    log.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // A world over the real assets, or over `assets` when given.
  engine::World& MakeWorld(std::optional<std::filesystem::path> assets = std::nullopt) {
    world.reset();
    engine::WorldOptions options;
    options.assets = assets ? *assets : std::filesystem::path(VARDOSK_SOURCE_DIR "/assets");
    world = std::make_unique<engine::World>(std::move(options));
    drain = world->AddPhaseHandler(engine::FramePhase::Input, [this] { dispatcher.Drain(); });
    return *world;
  }

  // A temporary assets folder holding these files (relative path -> content).
  std::filesystem::path MakeAssets(const std::map<std::string, std::string>& files) {
    auto folder = root / ("assets" + std::to_string(++assetFolders));
    for (auto& [path, content] : files) {
      std::filesystem::create_directories((folder / path).parent_path());
      std::ofstream(folder / path) << content;
    }
    std::filesystem::create_directories(folder / "Resources");
    return folder;
  }

  // The hub on its own object, with a recording logger ahead of the configured ones.
  OVFramework::Services::Analystics::OVA* MakeHub() {
    OVFramework::Services::Analystics::OVA::RegisterLogger(recorder);
    auto* hub = engine::GameObject::Create("OVA")->AddComponent<OVFramework::Services::Analystics::OVA>();
    return hub;
  }

  // A remote configuration object whose map holds these roots (set before anything reads them).
  OVFramework::Services::RemoteConfig* UseConfig(const std::map<std::string, std::string>& roots) {
    auto* config = OVFramework::Services::RemoteConfig::Instance();
    if (!config)
      config =
          engine::GameObject::Create("RemoteConfig")->AddComponent<OVFramework::Services::RemoteConfig>();
    std::map<std::string, std::string> all = config->Configs();
    for (auto& [k, v] : roots) all[k] = v;
    config->SetConfigs(all);
    return config;
  }

  void SetUtcNow(DateTime utc) {
    now = utc;
    OVFramework::Core::AppDateTime::SetSource([this] { return now; });
  }
  void AdvanceUtc(double seconds) { SetUtcNow(now.AddSeconds(seconds)); }

  // Frames of 1/60 s until `seconds` of real (and, at time scale 1, game) time have passed.
  void RunSeconds(double seconds) { world->RunFrames(static_cast<int>(seconds * 60 + 0.5) + 1); }
  // Frames until the predicate holds, at most `seconds` of wall time (for local HTTP replies).
  bool RunUntilWall(const std::function<bool()>& predicate, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!predicate()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world->Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  bool Logged(std::string_view fragment) const { return log->Contains(fragment); }
  int LogCount(std::string_view fragment) const { return log->Count(fragment); }

  std::filesystem::path root;
  std::filesystem::path dataFolder;
  std::unique_ptr<engine::LogCapture> log;
  engine::MainThreadDispatcher dispatcher;
  std::unique_ptr<engine::HttpClient> http;
  std::unique_ptr<engine::World> world;
  engine::Subscription drain;
  std::shared_ptr<RecordingLogger> recorder = std::make_shared<RecordingLogger>();
  DateTime now;
  int assetFolders = 0;
};

}  // namespace servicestest
