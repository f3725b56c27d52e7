#include "game/services/Promotion/Crosspromotion.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/sdk/ImageCodec.h"
#include "game/core/SaveFile.h"
#include "tests/game/services/LocalServer.h"
#include "tests/game/services/ServicesTestSupport.h"

using namespace OVFramework::Services::Promotion;
using namespace servicestest;

namespace {

// Title data as the backend client gives it.
class FakeTitleData : public ITitleDataSource {
 public:
  bool Authenticated() const override { return authenticated; }
  void ClientGetTitleData(const std::vector<std::string>& keys, Callback callback) override {
    asked.push_back(keys.at(0));
    callback(ok, error, data);
  }
  bool authenticated = true;
  bool ok = true;
  std::string error;
  std::map<std::string, std::string> data;
  std::vector<std::string> asked;
};

std::string Png() {
  engine::ImageCodec::Image image{2, 2, std::vector<std::uint8_t>(16, 200)};
  auto bytes = engine::ImageCodec::EncodePng(image);
  return std::string(bytes->begin(), bytes->end());
}

std::string Manifest(int version, const std::vector<nlohmann::json>& items) {
  return nlohmann::json{{"Android", {{"version", version}, {"itemlist", items}}}}.dump();
}

nlohmann::json Item(const std::string& bundle, const std::string& icon, const std::string& promo = "") {
  nlohmann::json item{{"bundleid", bundle}, {"iconurl", icon}, {"name", bundle}};
  if (!promo.empty()) item["promotionimageurl"] = promo;
  return item;
}

class CrosspromotionTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    titleData = std::make_shared<FakeTitleData>();
    Crosspromotion::SetTitleDataSource(titleData);
    server.server.Get(R"(/img/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      {
        std::unique_lock lock(mutex);
        ++inFlight;
        gate.wait_for(lock, std::chrono::seconds(5), [this] { return open; });
        --inFlight;
      }
      if (req.matches[1] == "bad.png")
        res.set_content("this is not an image", "image/png");
      else if (req.matches[1] == "missing.png")
        res.status = 404;
      else
        res.set_content(Png(), "image/png");
    });
  }
  void TearDown() override {
    Open();
    ServicesTest::TearDown();
  }
  void Open() {
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    gate.notify_all();
  }
  int InFlight() {
    std::lock_guard lock(mutex);
    return inFlight;
  }
  Crosspromotion* Start() {
    subs += Crosspromotion::Loaded.Subscribe([this] { ++loaded; });
    subs += Crosspromotion::BundleLoaded.Subscribe([this](auto, CrosspromotionResType) { ++bundles; });
    auto* service = engine::GameObject::Create("Crosspromotion")->AddComponent<Crosspromotion>();
    return service;
  }
  void WriteCache(const std::string& text) {
    OVFramework::Core::SaveFile("BtcDfYTeRNwpM.txt", dataFolder).Write(text);
  }
  // Game time: frames of a third of a second (the longest frame the clock allows).
  void RunGameSeconds(double seconds) {
    world->Stepped()->SetStep(engine::kTicksPerSecond / 3);
    world->RunFrames(static_cast<int>(seconds * 3) + 1);
    world->Stepped()->SetStep(engine::kTicksPerSecond / 60);
  }

  LocalServer server;
  std::shared_ptr<FakeTitleData> titleData;
  std::mutex mutex;
  std::condition_variable gate;
  bool open = true;
  int inFlight = 0;
  std::atomic<int> requests{0};
  int loaded = 0, bundles = 0;
  engine::SubscriptionSet subs;
};

TEST(CrosspromotionManifests, Parsing) {
  EXPECT_FALSE(CrosspromotionManifest::FromText(""));
  EXPECT_FALSE(CrosspromotionManifest::FromText("not json"));
  EXPECT_FALSE(CrosspromotionManifest::FromText("[1]"));
  EXPECT_FALSE(CrosspromotionManifest::FromText(R"({"iOS": {}})"));
  EXPECT_FALSE(CrosspromotionManifest::FromText(R"({"Android": 3})"));
  EXPECT_FALSE(CrosspromotionManifest::FromText(std::string_view("{\"Android\":{}}\0\xcc", 16)));
  struct Version {
    const char* json;
    int expected;
  };
  for (auto& v : std::vector<Version>{
           {"4", 4}, {"\"7\"", 7}, {"3.0", 0}, {"null", 0}, {"\"x\"", 0}, {"99999999999", 0}}) {
    auto m = CrosspromotionManifest::FromText(std::string(R"({"Android": {"version": )") + v.json + "}}");
    ASSERT_TRUE(m) << v.json;
    EXPECT_EQ(m->Version, v.expected) << v.json;
    EXPECT_FALSE(m->IsValid());
  }
  auto m = CrosspromotionManifest::FromText(
      R"({"Android": {"version": 2, "itemlist": [7, "x", {"url": "https://play.example/store?id=com.a.b&x=1", "iconurl": "https://cdn.example/i/icon.png?v=3", "promotionimageurl": "https://cdn.example/p/../promo.jpg#top"},
         {"url": "com.c.d"}, {"url": "http://x.example/app&y"}, {"bundleid": "com.e.f", "iconurl": "https://x/..", "promotionimageurl": "https://x/p.png"}]}})");
  ASSERT_TRUE(m);
  ASSERT_EQ(m->Items.size(), 4u);  // non-objects skipped
  EXPECT_TRUE(m->IsValid());
  EXPECT_EQ(m->Items[0].BundleId, "com.a.b");
  EXPECT_EQ(m->Items[0].IconFileName, "icon.png");
  EXPECT_EQ(m->Items[0].PromotionImageFileName, "promo.jpg");
  EXPECT_EQ(m->Items[1].BundleId, "com.c.d");
  EXPECT_FALSE(m->Items[1].IconFileName);
  EXPECT_FALSE(m->Items[1].CanPromotionPromo());  // no icon URL, no promotion file name
  EXPECT_EQ(m->Items[2].BundleId, "http://x.example/app");
  EXPECT_FALSE(m->Items[3].IconFileName);  // ".." is no file name
}

TEST_F(CrosspromotionTest, StatesRefuseIdsThatAreNoPackageNamesOrTheGamesOwn) {
  MakeWorld();
  for (auto& [id, valid] : std::vector<std::pair<std::string, bool>>{{"com.a.b", true},
                                                                     {"", false},
                                                                     {"../../etc", false},
                                                                     {"com.a/../../x", false},
                                                                     {engine::Device::AppId(), false},
                                                                     {"nodots", false},
                                                                     {"com.a.b\n", false}}) {
    CrosspromotionManifestItem item;
    item.BundleId = id;
    item.IconFileName = "icon.png";
    CrosspromotionManifestItemState state(item);
    EXPECT_EQ(state.IsVaild(), valid) << id;
    if (valid)
      EXPECT_EQ(state.PersistentIconFile(), dataFolder / id / "icon.png");
    else
      EXPECT_TRUE(state.PersistentIconFile().empty());
  }
}

TEST_F(CrosspromotionTest, ThePackagedFallbackLoadsAboutOneSecondAfterStart) {
  MakeWorld();
  titleData->authenticated = false;
  auto* service = Start();
  RunSeconds(0.9);
  EXPECT_EQ(loaded, 0);
  RunSeconds(0.3);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(service->IsLoaded());
  EXPECT_EQ(service->Version(), 0);
}

TEST_F(CrosspromotionTest, TitleDataRules) {
  struct Case {
    const char* name;
    std::string cached;
    std::string received;
    int expectedVersion;
    bool updated;
  };
  const std::vector<Case> cases = {
      {"version 0 refused", "", Manifest(0, {Item("com.a.b", "")}), 0, false},
      {"no items refused", "", Manifest(3, {}), 0, false},
      {"not JSON refused", "", "{{{", 0, false},
      {"first taken", "", Manifest(3, {Item("com.a.b", "")}), 3, true},
      {"same version ignored", Manifest(4, {Item("com.a.b", "")}), Manifest(4, {Item("com.x.y", "")}), 4,
       false},
      {"lower version taken", Manifest(4, {Item("com.a.b", "")}), Manifest(3, {Item("com.x.y", "")}), 3,
       true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Files::Delete(dataFolder / "BtcDfYTeRNwpM.txt");
    if (!c.cached.empty()) WriteCache(c.cached);
    recorder->events.clear();
    MakeWorld();
    MakeHub();
    titleData->data = {{"cp", "  " + c.received + "\n"}};
    auto* service = Start();
    RunSeconds(1.5);
    EXPECT_EQ(titleData->asked.back(), "cp");
    EXPECT_EQ(service->Version(), c.expectedVersion);
    EXPECT_EQ(recorder->Count("Crosspromotion_Updated"), c.updated ? 1 : 0);
    if (c.updated) {
      EXPECT_EQ(recorder->events.back().Text("verion"), "from_" + std::string(c.cached.empty() ? "0" : "4") +
                                                            "to_" + std::to_string(c.expectedVersion));
      EXPECT_EQ(OVFramework::Core::SaveFile("BtcDfYTeRNwpM.txt", dataFolder).Read(), c.received);
    }
  }
}

TEST_F(CrosspromotionTest, TitleDataFailureIsReportedWithTheFixedCode) {
  MakeWorld();
  MakeHub();
  titleData->ok = false;
  titleData->error = "ServiceUnavailable";
  Start();
  RunSeconds(1.5);
  ASSERT_EQ(recorder->Count("Crosspromotion_Update_Failed"), 1);
  EXPECT_EQ(recorder->events.back().Text("statuCode"), "400");
  EXPECT_EQ(recorder->events.back().Text("message"), "ServiceUnavailable");
  EXPECT_TRUE(Logged("crosspromotion error:ServiceUnavailable"));
  EXPECT_TRUE(
      Logged(R"(Crosspromotion check update error:{"statuCode":"400","message":"ServiceUnavailable"})"));
}

TEST_F(CrosspromotionTest, TheUpdateWaitsForALogin) {
  MakeWorld();
  titleData->authenticated = false;
  Start();
  RunGameSeconds(31);
  EXPECT_TRUE(titleData->asked.empty());
  titleData->authenticated = true;
  RunGameSeconds(31);
  EXPECT_EQ(titleData->asked.size(), 1u);
}

TEST_F(CrosspromotionTest, IconsDownloadAfterThirtySecondsAtMostFiveAtATimeIntoTheBundleFolders) {
  std::vector<nlohmann::json> items;
  for (int i = 0; i < 8; ++i)
    items.push_back(
        Item("com.promo.app" + std::to_string(i), server.Url("/img/icon" + std::to_string(i) + ".png?x=1")));
  WriteCache(Manifest(5, items));
  titleData->data = {{"cp", Manifest(5, items)}};
  MakeWorld();
  auto* service = Start();
  RunSeconds(1.5);
  ASSERT_TRUE(service->IsLoaded());
  EXPECT_EQ(service->Queue().size(), 8u);
  {
    std::lock_guard lock(mutex);
    open = false;
  }
  RunGameSeconds(20);
  EXPECT_EQ(requests.load(), 0);  // nothing in the first 30 s of the run
  RunGameSeconds(10);
  ASSERT_TRUE(RunUntilWall([&] { return InFlight() == 5; }));
  world->RunFrames(5);
  EXPECT_EQ(InFlight(), 5);
  EXPECT_EQ(
      std::count_if(service->Queue().begin(), service->Queue().end(), [](auto& q) { return q->InFlight; }),
      5);
  Open();
  ASSERT_TRUE(RunUntilWall([&] { return service->Queue().empty(); }));
  EXPECT_EQ(bundles, 8);
  EXPECT_EQ(service->GetPromotionIcons().size(), 8u);
  EXPECT_TRUE(std::filesystem::exists(dataFolder / "com.promo.app3" / "icon3.png"));
  // The next start reads them from the persistent folder.
  MakeWorld();
  service = Start();
  RunSeconds(1.5);
  EXPECT_TRUE(service->Queue().empty());
  EXPECT_EQ(service->GetPromotionIcons().size(), 8u);
}

TEST_F(CrosspromotionTest, BadDownloadsStayQueuedAndRetryEveryThirtySeconds) {
  WriteCache(Manifest(5, {Item("com.promo.bad", server.Url("/img/bad.png")),
                          Item("com.promo.gone", server.Url("/img/missing.png"))}));
  titleData->authenticated = false;
  MakeWorld();
  auto* service = Start();
  RunGameSeconds(31);
  ASSERT_TRUE(RunUntilWall([&] { return requests.load() == 2 && LogCount("QueueItemError:") == 2; }));
  EXPECT_TRUE(Logged(R"(QueueItemError:{"Error":2,"StatuCode":404)"));
  EXPECT_EQ(service->Queue().size(), 2u);
  RunGameSeconds(20);
  EXPECT_EQ(requests.load(), 2);
  RunGameSeconds(11);
  ASSERT_TRUE(RunUntilWall([&] { return requests.load() == 4; }));
  EXPECT_EQ(service->Queue().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(dataFolder / "com.promo.bad"));
}

TEST_F(CrosspromotionTest, OfflineItemsWaitWithNoInternet) {
  WriteCache(Manifest(5, {Item("com.promo.app", server.Url("/img/a.png"))}));
  OVFramework::Services::ServicePlatform::SetReachability([] { return false; });
  MakeWorld();
  auto* service = Start();
  RunGameSeconds(31);
  EXPECT_TRUE(Logged(R"(QueueItemError:{"Error":1,"StatuCode":-1,"Message":"NoInternet"})"));
  EXPECT_EQ(service->Queue().size(), 1u);
  EXPECT_EQ(requests.load(), 0);
  OVFramework::Services::ServicePlatform::SetReachability({});
  RunGameSeconds(31);
  ASSERT_TRUE(RunUntilWall([&] { return service->Queue().empty(); }));
}

TEST_F(CrosspromotionTest, PromotionRectQueuesItsImageOnceAndStoreLinksCarryTheReferrer) {
  WriteCache(Manifest(5, {Item("com.promo.app", server.Url("/img/i.png"), server.Url("/img/banner.jpg"))}));
  titleData->authenticated = false;
  MakeWorld();
  auto* service = Start();
  RunSeconds(1.5);
  std::shared_ptr<CrosspromotionManifestItemState> rect;
  for (int i = 0; i < 10; ++i) {
    rect = service->GetPromotionRect();
    world->Frame();
  }
  ASSERT_TRUE(rect);
  EXPECT_EQ(service->Queue().size(), 2u);  // the icon, and the promotion image once
  RunGameSeconds(31);
  ASSERT_TRUE(RunUntilWall([&] { return rect->ReadyPromotion(); }));
  auto saved = engine::Files::ReadAllBytes(dataFolder / "com.promo.app" / "banner.jpg");
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)[0], 0xFF);  // written as JPEG for a ".jpg" name
  std::string own = engine::Device::AppId();
  EXPECT_EQ(Crosspromotion::StoreLink("com.promo.app", CrosspromotionType::Banner),
            "market://details?id=com.promo.app&referrer=utm_source%3D" + own +
                "%26utm_medium%3DBanner%26utm_campaign%3D" + own);
  EXPECT_EQ(Crosspromotion::StoreLink("evil.app&x=1", CrosspromotionType::Icon), "");
}

TEST_F(CrosspromotionTest, UnsafeCacheFileNamesFromSettingsFallBack) {
  MakeWorld();
  CrosspromotionConfig config;
  config.fileName = "../../escape";
  EXPECT_EQ(Crosspromotion::CacheFileName(config), "BtcDfYTeRNwpM.txt");
  config.fileName = "ok_name";
  EXPECT_EQ(Crosspromotion::CacheFileName(config), "ok_name.txt");
  EXPECT_EQ(CrosspromotionData::Config().Authorization(), "Basic cG9ydGFsOmRpZGVyaXJpemU=");
  EXPECT_EQ(CrosspromotionConfig{}.Authorization(), "");
}

}  // namespace
