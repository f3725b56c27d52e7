/*
 * Sets up one run of the game's model for a test and puts fakes around it. ModelWorld registers
 * its FakeApp as the application instance, reads the profile, creates the managers and hands their
 * pointers to FakeApp. The fakes keep their settings and records in public fields, which a test
 * sets before acting and reads afterwards. The application instance, the services and the clock
 * source are global, so ModelWorld clears them when it ends, and tests should use one world at a
 * time.
 */
#pragma once
// A world over the shipped assets with the model's managers from the AppModel prefab, a fake
// application object, a fake backend client and an injectable UTC clock.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "engine/base/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/core/AppDateTime.h"
#include "game/core/SaveDocument.h"
#include "game/model/DailyBonus.h"
#include "game/model/IPlayFabClient.h"
#include "game/model/Inventory.h"
#include "game/model/ModelApp.h"
#include "game/model/ModelServices.h"
#include "game/model/ModelTypes.h"
#include "game/model/Offers.h"
#include "game/model/ProfileData.h"
#include "game/model/StatisticManager.h"
#include "game/model/Store.h"
#include "game/model/TalenetManager.h"

namespace modeltest {

using namespace OVFramework::Framework;
using OVFramework::Core::DateTime;
using OVFramework::Core::DateTimeKind;
using OVFramework::Core::SaveDocument;
using OVFramework::Core::SaveObject;
using PlayFabSDK::PlayFabStatistic;
using PlayFabSDK::PlayFabStatisticInfo;
using PlayFabSDK::PlayFabStatisticPlayer;

// Records every request; answers at once or holds the callback until the test answers it.
class FakePlayFab : public PlayFabSDK::IPlayFabClient {
 public:
  // When false, the player id is reported as empty as well, whatever playerId holds.
  bool authenticated = true;
  std::string playerId = "PLAYER1";
  bool holdAnswers = false;  // keep callbacks in `held` instead of answering
  // Read when an answer is delivered, not when the request is made. With held answers, a test can
  // send a request first and decide afterwards whether it fails.
  bool fail = false;
  std::string failError = "InternalServerError";
  std::vector<std::vector<PlayFabStatisticInfo>> submissions;
  std::vector<std::string> leaderboardRequests;  // statistic names
  std::vector<std::string> rankRequests;
  std::vector<std::string> avatarUploads, nameUploads;
  std::vector<std::function<void()>> held;
  // The board the backend holds per statistic.
  std::map<std::string, std::vector<PlayFabStatisticPlayer>> boards;

  bool Authenticated() const override { return authenticated; }
  std::string PlayfabId() const override { return authenticated ? playerId : ""; }

  void ClientUpdateUserAvatarUrl(const std::string& url, ResultCallback cb) override {
    avatarUploads.push_back(url);
    // The callback is copied into the stored call, so it can still be run after this method has
    // returned.
    Answer([this, cb] { cb(!fail, fail ? failError : ""); });
  }
  void ClientUpdateUserDisplayName(const std::string& name, ResultCallback cb) override {
    nameUploads.push_back(name);
    Answer([this, cb] { cb(!fail, fail ? failError : ""); });
  }
  void ClientUpdateStatistic(const std::vector<PlayFabStatisticInfo>& list, ResultCallback cb) override {
    submissions.push_back(list);
    Answer([this, cb] { cb(!fail, fail ? failError : ""); });
  }
  // The two numbers are ignored, so the whole board is returned whatever range was asked for.
  void ClientGetStatistic(const std::string& name, StatisticCallback cb, int, int) override {
    leaderboardRequests.push_back(name);
    Answer([this, cb, name] {
      // A failed answer carries no statistic at all, so the receiver has to look at the success
      // flag first.
      if (fail) return cb(false, failError, nullptr);
      // Looking up a name without a board creates an empty one, so an unknown statistic is
      // answered with success and no rows. The rows are copied at delivery and include what the
      // test put on the board in the meantime.
      cb(true, "", Snapshot(name, boards[name]));
    });
  }
  // The user id passed in is ignored: the rows are picked by playerId. A player who is not on the
  // board gets success with an empty list.
  void ClientGetUserStatisticRank(const std::string&, const std::string& name, StatisticCallback cb,
                                  int) override {
    rankRequests.push_back(name);
    Answer([this, cb, name] {
      if (fail) return cb(false, failError, nullptr);
      std::vector<PlayFabStatisticPlayer> own;
      for (auto& row : boards[name])
        if (row.PlayFabId == playerId) own.push_back(row);
      cb(true, "", Snapshot(name, own));
    });
  }

  void AnswerHeld() {
    // The list is emptied before any callback runs, because a callback may send another request
    // and add to it, which would invalidate a loop over the same vector. Such a new request waits
    // for the next call.
    auto calls = std::move(held);
    held.clear();
    for (auto& call : calls) call();
  }

 private:
  // With holding off, the callback runs inside the request itself, before the request returns.
  // Code that must cope with a late answer needs holdAnswers.
  void Answer(std::function<void()> call) {
    if (holdAnswers)
      held.push_back(std::move(call));
    else
      call();
  }
  static std::shared_ptr<PlayFabStatistic> Snapshot(const std::string& name,
                                                    std::vector<PlayFabStatisticPlayer> rows) {
    auto s = std::make_shared<PlayFabStatistic>();
    s->StatisticName = name;
    // Taken from the shared clock, so under a TestClock the time of the board is the one the test
    // set.
    s->UpdatedDateTime = OVFramework::Core::AppDateTime::UtcNow();
    s->StatisticPlayers = std::move(rows);
    return s;
  }
};

// Owns the profile and the texts; the other pointers are borrowed from the world and stay null
// until ModelWorld fills them in.
class FakeApp : public IModelApp {
 public:
  ProfileData user;
  Inventory::Inventory* inventory = nullptr;
  Store::Store* store = nullptr;
  TalenetManager* talents = nullptr;
  FakePlayFab* playFab = nullptr;
  engine::Localization texts;
  int currentLevel = 0;
  bool firstSession = false;
  int saveCount = 0;

  // Nothing is written; the count lets a test see that a save was asked for.
  void SaveGame() override { ++saveCount; }
  int CurrentLevel() const override { return currentLevel; }
  bool FirstSession() const override { return firstSession; }
  ProfileData* GetUser() override { return &user; }
  Inventory::Inventory* GetInventory() override { return inventory; }
  Store::Store* GetStore() override { return store; }
  TalenetManager* GetTalents() override { return talents; }
  PlayFabSDK::IPlayFabClient* GetPlayFab() override { return playFab; }
  const engine::Localization* GetLocalization() override { return &texts; }
};

// Reports no video until the test says otherwise. Like the analytics and network fakes, it has no
// effect until it is registered with ModelServices.
class FakeAds : public IRewardedVideoAds {
 public:
  bool ready = false;
  bool CanShowIncentivizedVideo() override { return ready; }
};

class FakeAnalytics : public IAnalyticsLog {
 public:
  struct Entry {
    std::string name;
    AnalyticsParams parameters;
  };
  std::vector<Entry> events;
  void Log(std::string_view name, const AnalyticsParams& parameters, bool) override {
    // The name arrives as a view, so it is copied into a string that stays valid for later checks.
    // The last argument is not recorded.
    events.push_back({std::string(name), parameters});
  }
};

class FakeNetwork : public INetworkReachability {
 public:
  // Starts as reachable, so a test has to change it to play an offline device.
  NetworkReachability state = NetworkReachability::ReachableViaLocalAreaNetwork;
  NetworkReachability InternetReachability() override { return state; }
};

// A file that cannot be opened gives an empty string and no error of its own; the JSON parser then
// throws on the empty text.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One run of the game's model: fresh assets, the managers on an object, the profile prepared.
class ModelWorld {
 public:
  // The world comes first, then the application instance, texts and profile, and only then the
  // managers. Prepare and the new-game steps follow once the manager pointers are set, since
  // Initial is called through one of them. Passing false leaves out the new-game steps, for tests
  // that load a save or call Initial themselves.
  explicit ModelWorld(bool newGame = true) : world(Options()) {
    engine::Log::SetConsole(false);
    ModelApp::SetInstance(&app);
    app.playFab = &playFab;
    app.texts.Table().LoadFromText(ReadFile(VARDOSK_SOURCE_DIR "/assets/Localization/Localization.csv"));
    ReadUserData();
    auto* prefab = engine::Resources::Load<engine::GameObject>("Model/AppModel");
    if (!prefab) {
      // The fatal assertions of GoogleTest return from the function and cannot be used in a
      // constructor, so the failure is recorded and the setup ends by hand.
      ADD_FAILURE() << "no AppModel prefab";
      return;
    }
    managers = world.Instantiate(*prefab, nullptr, false);
    app.inventory = managers->GetComponent<Inventory::Inventory>();
    app.store = managers->GetComponent<Store::Store>();
    app.talents = managers->GetComponent<TalenetManager>();
    app.user.Prepare();
    if (newGame) {
      app.user.Initialize();
      app.inventory->Initial();
    }
  }
  ~ModelWorld() {
    // This body runs before the members are destroyed, so the global instance no longer points at
    // the application object when that goes away.
    ModelApp::SetInstance(nullptr);
    OVFramework::Core::AppDateTime::SetSource({});
    ModelServices::SetAds(nullptr);
    ModelServices::SetAnalytics(nullptr);
    ModelServices::SetNetwork(nullptr);
  }

  // A missing asset fails the test but does not stop it, and null is returned. A fatal assertion
  // is not possible in a function that returns a value.
  template <class T>
  T* Load(std::string_view name) {
    auto* asset = engine::Resources::Load<T>(name);
    EXPECT_NE(asset, nullptr) << name;
    return asset;
  }
  template <class T>
  T* Manager() {
    return managers->GetComponent<T>();
  }
  ProfileData& User() { return app.user; }
  Inventory::Inventory& Items() { return *app.inventory; }

  // The save document the application object builds, part by part under its keys.
  std::unique_ptr<SaveDocument> SaveAll() {
    // The parts are given this same document while they save, so it has to exist before the first
    // of them.
    auto document = std::make_unique<SaveDocument>();
    auto& root = document->Root();
    for (auto& [key, part] : Parts()) root.Set(key, part->Save(*document));
    return document;
  }
  // A part whose key is absent is not loaded and keeps its state. The scratch document only fills
  // the parameter and is gone when this returns.
  void LoadAll(const SaveObject& root) {
    SaveDocument scratch;
    for (auto& [key, part] : Parts())
      if (root.Has(key)) part->Load(root[key], scratch);
  }
  // The one list of keys for saving and loading, so both sides agree. The pointers are borrowed,
  // and the order given here is the order in which the parts are saved and loaded.
  std::vector<std::pair<std::string, OVFramework::Core::ISaveable*>> Parts() {
    return {{"User", &app.user},
            {"Inventory", app.inventory},
            {"DailyBonus", Manager<Daily::DailyBonus>()},
            {"Talents", app.talents},
            {"Offers", Manager<Store::Offer::Offers>()}};
  }

  // Declared first and so destroyed last, which keeps the manager pointers held by the application
  // object valid until that object is gone.
  engine::World world;
  FakeApp app;
  FakePlayFab playFab;
  engine::GameObject* managers = nullptr;

 private:
  static engine::WorldOptions Options() {
    // The shipped catalogue names the gameplay's templates (squad members), so every type is needed.
    static bool registered = [] {
      // The initializer of a local static runs once, so the types are registered once per process
      // however many worlds the tests create.
      app::RegisterAllTypes();
      return true;
    }();
    (void)registered;
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    return options;
  }
  void ReadUserData() {
    // The profile is a plain member of the application object, so its fields are filled from the
    // file here.
    auto json = nlohmann::json::parse(ReadFile(VARDOSK_SOURCE_DIR "/assets/Resources/Model/UserData.json"));
    engine::LoadContext ctx(&world.Assets(), "UserData.json");
    engine::JsonFieldReader reader(json, ctx);
    app.user.Fields(reader);
    reader.ReportUnknown();
    // Reading only collects the references; they are resolved here in a second pass. One that
    // cannot be resolved is added to the errors with the place it came from.
    for (auto& ref : ctx.references) {
      std::string error;
      if (!ref.assign(nullptr, &world.Assets(), error)) ctx.errors.push_back(ref.where + ": " + error);
    }
    // Each error becomes its own failure, so a single run shows them all.
    for (auto& e : ctx.errors) ADD_FAILURE() << e;
  }
};

// A UTC clock the test moves by hand.
class TestClock {
 public:
  // The installed source reads this object through its address, so the clock must not be copied or
  // moved while it is in use. Time stands still between calls to Set.
  explicit TestClock(DateTime start) : now(start) {
    OVFramework::Core::AppDateTime::SetSource([this] { return now; });
  }
  ~TestClock() { OVFramework::Core::AppDateTime::SetSource({}); }
  void Set(DateTime value) { now = value; }
  DateTime now;
};

// Without the last three arguments the result is midnight, the form in which the daily bonus dates
// are compared.
inline DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Utc);
}

}  // namespace modeltest
