/*
 * Checks how the remote configuration service merges its enciphered cache file, a download from a
 * local HTTP server and the defaults each caller passes in. A test prepares the cache and the
 * server's answer, starts the service over a temporary assets folder, then runs frames until
 * Initialized is raised. Replies reach the service when a frame drains the dispatcher, so whatever
 * is read before the first frame still sees the cached state. The first read of a root as a given
 * type fixes that record for the run, which makes the order of reads and waits part of several
 * tests.
 */
#include "game/services/RemoteConfig.h"

#include <atomic>

#include "engine/platform/Files.h"
#include "game/core/SaveFile.h"
#include "game/services/Ads/Ads.h"
#include "game/services/Ads/AdsData.h"
#include "game/services/Promotion/CrosspromotionConfig.h"
#include "game/services/Rater/AppRater.h"
#include "tests/game/services/LocalServer.h"
#include "tests/game/services/ServicesTestSupport.h"

using namespace OVFramework::Services;
using namespace servicestest;
using OVFramework::Services::Ads::AdsConfig;

namespace {

// Counts the service's Changed and Initialized events and offers helpers to seed the cache and
// start the service. The cache has to be written before StartWith, since the service loads it as
// it starts.
class RemoteConfigTest : public ServicesTest {
 protected:
  // An assets folder whose settings point the service at the local server.
  void StartWith(const std::string& path, const std::string& secret = "kq7vbmelt") {
    // An empty path gives an empty server URL, which means no download is asked for. The secret is
    // the cache password and must match the one given to WriteCache for the cache to be readable.
    auto assets = MakeAssets({{"Resources/Configs/RemoteConfigData.asset",
                               nlohmann::json{{"type", "RemoteConfigData"},
                                              {"configFileName", "config.bin"},
                                              {"configSecret", secret},
                                              {"serverURL", path.empty() ? "" : server.Url(path)}}
                                   .dump()}});
    MakeWorld(assets);
    // Subscribes before the component exists so that no event can be missed. The counters and
    // earlier subscriptions are not reset here, so after a second call in the same test the counts
    // no longer start from zero.
    subs += RemoteConfig::Changed.Subscribe([this] { ++changed; });
    subs += RemoteConfig::Initialized.Subscribe([this] { ++initialized; });
    config = engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
  }
  // Each root's value is stored as a string holding JSON text, not as a nested object, so the file
  // is JSON inside JSON: {"OVAds": "{\"enable\": false}"}. The whole is then enciphered with the
  // password.
  void WriteCache(const std::map<std::string, std::string>& roots, const std::string& secret = "kq7vbmelt") {
    nlohmann::json object = nlohmann::json::object();
    for (auto& [k, v] : roots) object[k] = v;
    OVFramework::Core::SaveFile("config.bin", dataFolder).Write(secret, object.dump());
  }
  // Returns at once if Initialized was already raised earlier in the test; reset the counter first
  // to wait for a new one. Gives up after five seconds of wall time.
  bool WaitInitialized() {
    return RunUntilWall([&] { return initialized > 0; });
  }

  // Outlives the world and the HTTP client, because TearDown drops those two before the fixture's
  // members are destroyed.
  LocalServer server;
  RemoteConfig* config = nullptr;
  int changed = 0, initialized = 0;
  engine::SubscriptionSet subs;
};

TEST_F(RemoteConfigTest, WithoutCacheOrDownloadEveryServiceUsesItsOwnRecord) {
  StartWith("");
  world->Frame();
  EXPECT_TRUE(config->Configs().empty());
  // With no root in the map, Get hands back the record passed in, so 7 is the built-in value of
  // AdsConfig.
  EXPECT_EQ(RemoteConfig::Get<AdsConfig>("OVAds", AdsConfig{}).intersitialStartLevel, 7);
  EXPECT_EQ(OVFramework::Framework::Rater::AppRater::GetConfig().MaxAskTime, 1);
  EXPECT_EQ(initialized, 0);  // nothing asked for a download
}

TEST_F(RemoteConfigTest, WithoutTheServiceGetReturnsTheDefault) {
  MakeWorld();
  AdsConfig defaults;
  // Differs from the built-in 7, so the result proves that the caller's own record comes back and
  // not a newly made one.
  defaults.intersitialStartLevel = 3;
  EXPECT_EQ(RemoteConfig::Get<AdsConfig>("OVAds", defaults).intersitialStartLevel, 3);
}

TEST_F(RemoteConfigTest, DownloadKeepsAbsentRootsAndTheCacheRoundTripsAtTheNextStart) {
  WriteCache({{"OVAds", R"({"intersitialStartLevel": 9})"}});
  server.server.Get("/configs.json", [](const httplib::Request&, httplib::Response& res) {
    // The blank space and line breaks around the object are deliberate: the body must still be
    // accepted.
    res.set_content("  \n{\"CrossPromotion\": {\"maxConnection\": 2, \"auth\": \"user:topsecret\"}}\n ",
                    "application/json");
  });
  StartWith("/configs.json");
  // Read before the download: kept for the run.
  EXPECT_EQ(RemoteConfig::Get<AdsConfig>("OVAds", AdsConfig{}).intersitialStartLevel, 9);
  ASSERT_TRUE(WaitInitialized());
  EXPECT_EQ(changed, 1);
  // The download does not mention OVAds, which came from the cache. Roots are merged one by one,
  // so an absent root stays.
  EXPECT_EQ(config->Configs().count("OVAds"), 1u);
  EXPECT_EQ(config->Configs().count("CrossPromotion"), 1u);
  EXPECT_EQ(Promotion::CrosspromotionData::Config().maxConnection, 2);
  // Root names only reach the log, never their content.
  EXPECT_TRUE(Logged("Remote config updated: CrossPromotion"));
  for (auto& line : log->Lines()) EXPECT_EQ(line.text.find("topsecret"), std::string::npos) << line.text;

  // Next run: the file gives both roots.
  StartWith("");
  // This start has no server URL, so both roots can come from nowhere but the cache file saved
  // after the download.
  EXPECT_EQ(config->Configs().size(), 2u);
  EXPECT_EQ(Promotion::CrosspromotionData::Config().maxConnection, 2);
  EXPECT_EQ(RemoteConfig::Get<AdsConfig>("OVAds", AdsConfig{}).intersitialStartLevel, 9);
}

TEST_F(RemoteConfigTest, ARootReadBeforeTheDownloadKeepsItsRecordForTheRun) {
  WriteCache({{"OVAds", R"({"intersitialStartLevel": 9})"}});
  server.server.Get("/c", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"OVAds": {"intersitialStartLevel": 2}, "AppRate": {"MaxAskTime": 4}})",
                    "application/json");
  });
  StartWith("/c");
  // No frame has run since the start, so the reply cannot have been delivered yet and the cached 9
  // is read for certain. That read fixes the record: the downloaded 2 does not replace it below.
  EXPECT_EQ(Ads::Ads::Config().intersitialStartLevel, 9);
  ASSERT_TRUE(WaitInitialized());
  EXPECT_EQ(Ads::Ads::Config().intersitialStartLevel, 9);
  EXPECT_EQ(OVFramework::Framework::Rater::AppRater::GetConfig().MaxAskTime, 4);  // first read after it
}

TEST_F(RemoteConfigTest, FailedDownloadsChangeNothingAndStillRaiseInitialized) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // The first body is valid JSON, so there the status alone makes the download fail. The array and
  // the string parse correctly too, but the top level has to be an object.
  const std::vector<Case> cases = {
      {"server error", 500, R"({"OVAds": {}})"},
      {"not JSON", 200, "<html>oops</html>"},
      {"an array", 200, R"([{"OVAds": {}}])"},
      {"a string", 200, R"("OVAds")"},
      {"empty", 200, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCache({{"AppRate", R"({"MaxAskTime": 2})"}});
    // Each case has its own server, whose handler refers to that case and is gone when the pass
    // ends.
    LocalServer local;
    local.server.Get("/c", [&](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "application/json");
    });
    changed = initialized = 0;
    // No configFileName is given here, yet the cache written above is found, so the settings fall
    // back to "config.bin".
    auto assets = MakeAssets(
        {{"Resources/Configs/RemoteConfigData.asset",
          nlohmann::json{
              {"type", "RemoteConfigData"}, {"configSecret", "kq7vbmelt"}, {"serverURL", local.Url("/c")}}
              .dump()}});
    MakeWorld(assets);
    // Drops the handlers of the previous case; otherwise one event would be counted several times.
    subs.Clear();
    subs += RemoteConfig::Changed.Subscribe([this] { ++changed; });
    subs += RemoteConfig::Initialized.Subscribe([this] { ++initialized; });
    config = engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
    ASSERT_TRUE(WaitInitialized());
    EXPECT_EQ(changed, 0);
    // The one entry is AppRate from the cache, which a failed download leaves in place.
    EXPECT_EQ(config->Configs().size(), 1u);
    EXPECT_TRUE(Logged("Remote config download failed"));
  }
}

TEST_F(RemoteConfigTest, UnreachableServerIsAFailedDownload) {
  // The port is noted while the server is up and then stopped, so the URL is well formed but
  // nobody answers there.
  int port = server.port;
  server.server.stop();
  auto assets = MakeAssets({{"Resources/Configs/RemoteConfigData.asset",
                             nlohmann::json{{"type", "RemoteConfigData"},
                                            {"configSecret", "x"},
                                            {"serverURL", "http://127.0.0.1:" + std::to_string(port) + "/c"}}
                                 .dump()}});
  MakeWorld(assets);
  subs += RemoteConfig::Initialized.Subscribe([this] { ++initialized; });
  config = engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
  ASSERT_TRUE(WaitInitialized());
  EXPECT_TRUE(config->Configs().empty());
}

TEST_F(RemoteConfigTest, TimedOutDownloadIsAFailedDownload) {
  // Atomic because the handler polls it on a server thread while the test sets it.
  std::atomic<bool> release{false};
  server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    // 700 waits of 10 ms make 7 s. The test waits 6.5 s, between the 5 s time-out and this limit,
    // so Initialized in that window comes from the time-out and not from the answer.
    for (int i = 0; i < 700 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("{}", "application/json");
  });
  StartWith("/slow");
  // The service's own 5 s time-out ends it (the handler holds the answer for up to 7 s).
  bool ended = RunUntilWall([&] { return initialized > 0; }, 6.5);
  // Set before the assertion, which may leave the test early, so the handler stops holding its
  // request in either case.
  release = true;
  ASSERT_TRUE(ended);
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(Logged("Remote config download failed"));
}

TEST_F(RemoteConfigTest, BadCacheFilesGiveAnEmptyMapAndALogLine) {
  // A valid cache that would switch ads off. If the truncated copy were accepted in part, the
  // enable check in the loop could show it.
  auto cipher = OVFramework::Core::SaveFile::Encipher("kq7vbmelt", R"({"OVAds": "{\"enable\": false}"})");
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Twenty bytes are one 16-byte block plus four, so the truncated case is not a whole number of
  // blocks. The last case is readable JSON that was not enciphered, and it must be refused as
  // well.
  const std::vector<Case> cases = {
      {"garbage", "\x01\x02garbage that is no cipher at all\xff"},
      {"truncated", std::string(cipher.begin(), cipher.begin() + 20)},
      {"empty", ""},
      {"plain JSON (foreign file)", R"({"OVAds": "{}"})"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dataFolder / "config.bin", std::ios::binary) << c.bytes;
    // Without this, a line logged by an earlier case would satisfy the check below.
    log->Clear();
    StartWith("");
    EXPECT_TRUE(config->Configs().empty());
    EXPECT_TRUE(Logged("Remote config cache")) << c.name;
    // True is the default, so nothing from the bad file reached the ads record. The new world of
    // each case lets the record be read afresh.
    EXPECT_TRUE(Ads::Ads::Config().enable);
  }
  // Enciphered under another password: refused by the padding, or deciphered to garbage.
  WriteCache({{"OVAds", R"({"enable": false})"}}, "another-password");
  log->Clear();
  StartWith("");
  EXPECT_TRUE(config->Configs().empty());
  EXPECT_TRUE(Logged("Remote config cache"));
  // The right password reads it.
  WriteCache({{"OVAds", R"({"enable": false})"}});
  StartWith("");
  EXPECT_FALSE(Ads::Ads::Config().enable);
}

TEST_F(RemoteConfigTest, CacheFileIsTheDoubleEncodedObjectEncipheredWithTheSettingsPassword) {
  server.server.Get("/c", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"OVAds": {"enable": true}, "Other": [1, 2]})", "application/json");
  });
  StartWith("/c");
  ASSERT_TRUE(WaitInitialized());
  std::string plain = OVFramework::Core::SaveFile("config.bin", dataFolder).Read("kq7vbmelt");
  auto json = nlohmann::json::parse(plain);
  // In the file a root is a string even though the server sent an object, so it takes a second
  // parse to reach its members.
  ASSERT_TRUE(json["OVAds"].is_string());
  EXPECT_EQ(nlohmann::json::parse(json["OVAds"].get<std::string>())["enable"], true);
  EXPECT_EQ(json["Other"].get<std::string>(), "[1,2]");  // other roots are kept too
  auto raw = engine::Files::ReadAllBytes(dataFolder / "config.bin");
  ASSERT_TRUE(raw);
  // Whole 16-byte blocks and no readable root name show that the file holds cipher text rather
  // than the JSON itself.
  EXPECT_EQ(raw->size() % 16, 0u);
  EXPECT_EQ(std::string(raw->begin(), raw->end()).find("OVAds"), std::string::npos);
}

TEST_F(RemoteConfigTest, WithoutAPasswordTheCacheIsNeitherReadNorWritten) {
  WriteCache({{"OVAds", R"({"enable": false})"}});
  server.server.Get("/c", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"AppRate": {}})", "application/json");
  });
  // Taken before the service starts, so the last check compares the file byte for byte across both
  // the load and the successful download.
  auto before = engine::Files::ReadAllBytes(dataFolder / "config.bin");
  StartWith("/c", "");
  EXPECT_TRUE(config->Configs().empty());
  ASSERT_TRUE(WaitInitialized());
  EXPECT_EQ(engine::Files::ReadAllBytes(dataFolder / "config.bin"), before);
}

TEST_F(RemoteConfigTest, WrongTypesAndNonObjectsFallBackToTheDefaults) {
  MakeWorld();
  // The map takes the texts unparsed, so bad ones are met when a service reads its root. Members
  // are judged separately: "yes" is no boolean, 3.5 no integer and 1e300 does not fit an int, so
  // these three keep their defaults while videosEnable is still taken.
  UseConfig(
      {{"OVAds", R"({"enable": "yes", "intersitialStartLevel": 3.5, "interstitialsMinIntervalSec": 1e300,
                           "videosEnable": false, "regProviders": ["a", 7, "b"], "providers": {"videos": "mediation"}})"},
       {"AppRate", "null"},
       {"CrossPromotion", "[1,2,3]"},
       {"OVNotifications", "not json"}});
  AdsConfig ads = Ads::Ads::Config();
  EXPECT_TRUE(ads.enable);
  EXPECT_EQ(ads.intersitialStartLevel, 7);
  EXPECT_EQ(ads.interstitialsMinIntervalSec, 30);
  EXPECT_FALSE(ads.videosEnable);  // the well-typed member is taken
  // The number 7 is left out of the list and the strings on either side stay, in order.
  EXPECT_EQ(ads.regProviders, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ads.providers.videos, (std::vector<std::string>{"mediation"}));  // the asset's list stays
  // The lambda joins the captured log for the failure message; gtest evaluates it when the check
  // fails.
  EXPECT_TRUE(Logged("Remote config root OVAds")) << [&] {
    std::string all;
    for (auto& l : log->Lines()) all += l.text + "\n";
    return all;
  }();
  // AppRate is null and CrossPromotion an array. Both parse as JSON but are not objects, so the
  // whole record falls back.
  EXPECT_EQ(OVFramework::Framework::Rater::AppRater::GetConfig().NumberOfStarToAcceptReview, 4);
  EXPECT_EQ(Promotion::CrosspromotionData::Config().maxConnection, 5);
}

TEST_F(RemoteConfigTest, OneRootReadAsTwoTypesGivesEachItsOwnRecord) {
  MakeWorld();
  // Each type takes the members it knows from the same text. The second read must not get the
  // record kept for the first, so records are told apart by type as well as by root name.
  UseConfig({{"X", R"({"MaxAskTime": 6, "maxConnection": 9})"}});
  EXPECT_EQ(RemoteConfig::Get<OVFramework::Framework::Rater::AppRater::Config>("X", {}).MaxAskTime, 6);
  EXPECT_EQ(RemoteConfig::Get<Promotion::CrosspromotionConfig>("X", {}).maxConnection, 9);
}

}  // namespace
