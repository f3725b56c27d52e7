/*
 * Gives each test its own running fake server, HTTP client and manager. A test hands the manager a
 * callback made by a Result, then calls Wait, which drains the default dispatcher on the test's
 * thread until that callback has run. The store, the folder override, the dispatcher and console
 * logging are shared by the whole process, so the destructor clears or resets them before the next
 * test.
 */
#pragma once
// A backend client against the fake backend on 127.0.0.1, with a throw-away data folder and key/value
// store, and helpers that wait for callbacks by pumping the main-thread dispatcher (bounded).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "game/model/PlayFabManager.h"
#include "tools/fakebackend/FakeBackend.h"

namespace backendtest {

using namespace std::chrono_literals;
using fakebackend::FakeBackend;
using OVFramework::Framework::PlayFabSDK::PlayFabErrorCode;
using OVFramework::Framework::PlayFabSDK::PlayFabManager;
using OVFramework::Framework::PlayFabSDK::PlayFabSettings;
using OVFramework::Framework::PlayFabSDK::PlayFabStatistic;
using OVFramework::Framework::PlayFabSDK::PlayFabStatisticInfo;
using OVFramework::Framework::PlayFabSDK::StatisticValue;
using Call = FakeBackend::Call;
using Dictionary = PlayFabManager::Dictionary;

// Drains the main-thread dispatcher until `done` holds or the limit passes.
template <class Predicate>
bool PumpUntil(Predicate done, std::chrono::milliseconds limit = 5000ms) {
  // `done` is tested after a drain, so it sees what that drain delivered. With a limit of 0ms the
  // loop is skipped, yet one drain and one test still happen below.
  auto& dispatcher = engine::MainThreadDispatcher::Default();
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    dispatcher.Drain();
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  // Work queued during the last sleep still counts; without this drain it would be reported as a
  // timeout.
  dispatcher.Drain();
  return done();
}

// Records what one operation called back with; each Xxx() hands out a callback of that shape.
struct Result {
  // A count, not a flag, so a test can notice a callback that ran twice. Each callback shape
  // writes only its own fields, so a reused Result keeps older values in the others.
  int calls = 0;
  bool ok = false;
  std::string error;
  std::optional<Dictionary> dictionary;
  std::int64_t version = 0;
  std::shared_ptr<PlayFabStatistic> statistic;
  std::optional<PlayFabErrorCode> code;
  std::optional<std::vector<StatisticValue>> values;

  // The callback captures `this`, so the Result must stay alive and in place until it has run. The
  // same holds for the shapes below.
  PlayFabManager::ResultCallback Plain() {
    return [this](bool o, const std::string& e) { Record(o, e); };
  }
  PlayFabManager::DictionaryCallback Dict() {
    return [this](bool o, const std::string& e, const std::optional<Dictionary>& d) {
      Record(o, e);
      dictionary = d;
    };
  }
  PlayFabManager::DataVersionCallback Version() {
    return [this](bool o, const std::string& e, std::int64_t v) {
      Record(o, e);
      version = v;
    };
  }
  PlayFabManager::StatisticCallback Stat() {
    return [this](bool o, const std::string& e, std::shared_ptr<PlayFabStatistic> s) {
      Record(o, e);
      statistic = std::move(s);
    };
  }
  PlayFabManager::PublisherDataCallback PubData() {
    return [this](bool o, std::optional<PlayFabErrorCode> c, const std::optional<Dictionary>& d) {
      // This shape carries no error text: `error` is empty even on failure, and `code` holds the
      // reason.
      Record(o, {});
      code = c;
      dictionary = d;
    };
  }
  PlayFabManager::PublisherResultCallback PubResult() {
    return [this](bool o, std::optional<PlayFabErrorCode> c) {
      Record(o, {});
      code = c;
    };
  }
  PlayFabManager::StatisticValuesCallback Values() {
    return [this](bool o, const std::string& e, const std::optional<std::vector<StatisticValue>>& v) {
      Record(o, e);
      values = v;
    };
  }

 private:
  void Record(bool o, const std::string& e) {
    ++calls;
    ok = o;
    error = e;
  }
};

class BackendTest : public ::testing::Test {
 public:
  static constexpr const char* kDevice = "device-7f3a";

  BackendTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-backend-XXXXXX").string();
    // mkdtemp replaces the X's inside `pattern` itself, which is why the name is copied to
    // `folder` only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    folder = pattern;
    engine::DataFolder::SetOverride(folder);
    engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(folder / "prefs.json"));
    engine::Log::SetConsole(false);
    engine::MainThreadDispatcher::Default();
    // Started before the manager is built, because Settings() asks the fake for its title id and
    // address.
    EXPECT_TRUE(fake.Start(30s));
    http = std::make_unique<engine::HttpClient>();
    manager = std::make_unique<PlayFabManager>(Settings(2000ms), http.get());
  }

  ~BackendTest() override {
    // The manager was given a raw pointer to the HTTP client, so it goes first.
    manager.reset();
    http.reset();
    // Runs callbacks still queued now, rather than in the next test's pump.
    engine::MainThreadDispatcher::Default().Drain();
    fake.Stop();
    engine::KeyValueStore::SetDefault(nullptr);
    engine::DataFolder::SetOverride({});
    engine::Log::SetConsole(true);
    std::error_code ignored;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(folder, ignored);
  }

  PlayFabSettings Settings(std::chrono::milliseconds timeout) const {
    PlayFabSettings settings;
    settings.TitleId = fake.TitleId();
    settings.BaseUrl = fake.BaseUrl();
    settings.Timeout = timeout;
    return settings;
  }

  // A short time-out for the calls that meet a held answer.
  void UseShortTimeout() { manager->SetSettings(Settings(200ms)); }

  bool Wait(const Result& result) {
    // Returns at once for a Result that was already called, so use a fresh one per operation. The
    // 5000ms default limit exceeds the manager's 2000ms timeout, leaving room for a timed-out
    // request to report its failure.
    return PumpUntil([&] { return result.calls > 0; });
  }

  void LogIn() {
    Result result;
    manager->Login(kDevice, result.Plain());
    // A failed ASSERT leaves only LogIn; the calling test body carries on unless it checks for the
    // failure.
    ASSERT_TRUE(Wait(result));
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_TRUE(manager->Authenticated());
  }

  // Empty while the fake has no id for kDevice.
  std::string OwnId() const { return fake.PlayFabIdOf(kDevice).value_or(""); }

  std::filesystem::path folder;
  FakeBackend fake;
  std::unique_ptr<engine::HttpClient> http;
  std::unique_ptr<PlayFabManager> manager;
};

}  // namespace backendtest
