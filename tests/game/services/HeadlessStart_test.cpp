// A headless start with the shipped settings: the first-scene services and the application's ad manager
// run a few seconds, and the start-up's analytics events land in the JSON-lines files.
#include "engine/sdk/FileAnalyticsSdk.h"
#include "engine/sdk/FileCustomEventAnalytics.h"
#include "game/services/Ads/Ads.h"
#include "game/services/Ads/AppOpenAdManager.h"
#include "game/services/LocalNotificationEx/NotificationManager.h"
#include "tests/game/services/ServicesTestSupport.h"

using namespace servicestest;

namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

bool HasEvent(const std::vector<nlohmann::json>& lines, const std::string& name) {
  return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l["event"] == name; });
}

using HeadlessStart = ServicesTest;

TEST_F(HeadlessStart, StartUpEventsReachTheAnalyticsFiles) {
  // The shipped settings, plus the build information the build generates.
  std::map<std::string, std::string> files{
      {"Resources/BuildInfo.txt", "[BuildInfo]\nAppVersion:0.1.0\nBuildNumber:7\nRevision:\n"}};
  for (auto& entry : std::filesystem::directory_iterator(VARDOSK_SOURCE_DIR "/assets/Resources/Configs")) {
    std::ifstream in(entry.path());
    files["Resources/Configs/" + entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  MakeWorld(MakeAssets(files));
  for (const char* type :
       {"OVFramework.Services.RemoteConfig", "OVFramework.Services.Analystics.OVA",
        "OVFramework.Services.Analystics.CrashReportingInit", "OVFramework.Services.Promotion.Crosspromotion",
        "OVFramework.Services.LocalNotificationEx.NotificationManager"})
    ASSERT_TRUE(engine::GameObject::Create(type)->AddComponent(type)) << type;
  auto* openAds = engine::GameObject::Create("AppOpenAdManager");
  openAds->SetActive(false);
  openAds->AddComponent<AppOpenAdManager>()->ad_unit_ids = {"app-open-main"};
  openAds->SetActive(true);
  auto* ads = engine::GameObject::Create("App")->AddComponent<OVFramework::Services::Ads::Ads>();
  ads->Initialize([] { return false; }, [] { return true; }, [] { return 1; });

  RunSeconds(2);
  // The dependency checks run on worker threads; frames are faster than wall time.
  auto sdk = std::dynamic_pointer_cast<engine::FileAnalyticsSdk>(engine::Sdks::Analytics());
  ASSERT_TRUE(sdk && sdk->WaitForChecks(std::chrono::seconds(5)));
  AppOpenAdManager::ShowAd(AppOpenAdManager::Location::Splash);
  RunSeconds(6);
  world->SendApplicationPause(true);

  auto custom = Lines(dataFolder / engine::FileCustomEventAnalytics::kDefaultFileName);
  auto app = Lines(dataFolder / engine::FileAnalyticsSdk::kDefaultFileName);
  EXPECT_TRUE(HasEvent(custom, "AppUpdate"));
  EXPECT_TRUE(HasEvent(custom, "ads_cache"));
  EXPECT_TRUE(HasEvent(custom, "open_ad_view"));
  // The app analytics SDK was ready after its check: later events are there too.
  EXPECT_TRUE(HasEvent(app, "open_ad_view"));
  EXPECT_TRUE(AppOpenAdManager::SplashAdShown());
  EXPECT_TRUE(OVFramework::Services::Promotion::Crosspromotion::Instance()->IsLoaded());
  EXPECT_TRUE(OVFramework::Services::Analystics::CrashReportingInit::Ready());
  auto notifications = nlohmann::json::parse(std::ifstream(dataFolder / "notifications.json"));
  EXPECT_EQ(notifications.size(), 8u);
  EXPECT_TRUE(ads->CanShowIncentivizedVideo());
}

}  // namespace
