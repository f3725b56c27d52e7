#include <stdexcept>

#include "engine/sdk/FileAnalyticsSdk.h"
#include "engine/sdk/FileCustomEventAnalytics.h"
#include "game/services/Analystics/LoggerRegistry.h"
#include "game/services/IsoDate.h"
#include "tests/game/services/ServicesTestSupport.h"

using namespace OVFramework::Services::Analystics;
using namespace servicestest;

namespace {

std::string LoggersAsset(const std::string& entries) {
  return R"({"type": "AnalyticsData", "AvailableAnalysticsLoggers": [)" + entries + "]}";
}
const std::string kBoth = R"({"Logger": "OVFramework.Services.Analystics.AppAnalyticsLogger", "Enable": true},
                             {"Logger": "OVFramework.Services.Analystics.CustomEventLogger", "Enable": true})";

class ThrowingLogger : public IAnalysticsLogger {
 public:
  bool Availiable() override { return true; }
  void Initialize() override {}
  void LogEvent(std::string_view, const std::optional<AnalyticsParams>&, bool) override {
    throw std::runtime_error("logger broke");
  }
};

class AnalyticsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    app = std::make_shared<engine::FileAnalyticsSdk>();
    custom = std::make_shared<engine::FileCustomEventAnalytics>();
    engine::Sdks::SetAnalytics(app);
    engine::Sdks::SetCustomEvents(custom);
  }
  OVA* Start(const std::string& entries = kBoth) {
    MakeWorld(MakeAssets(
        {{"Resources/Configs/AnalyticsData.asset", LoggersAsset(entries)},
         {"Resources/BuildInfo.txt", "[BuildInfo]\nAppVersion:1.0\nBuildNumber:42\nRevision:\n"}}));
    OVA* hub = MakeHub();
    world->Frame();  // Start
    return hub;
  }
  std::shared_ptr<engine::FileAnalyticsSdk> app;
  std::shared_ptr<engine::FileCustomEventAnalytics> custom;
};

TEST_F(AnalyticsTest, AppUpdateOnTheFirstRunAndOnEveryNewBuildOnly) {
  Start();
  ASSERT_EQ(recorder->Count("AppUpdate"), 1);
  EXPECT_EQ(recorder->events[0].Text("OldVersion"), "");
  std::string build = engine::KeyValueStore::Default().GetString(OVA::InstallVersionKey);
  EXPECT_EQ(build, "42");
  recorder->events.clear();
  Start();
  EXPECT_EQ(recorder->Count("AppUpdate"), 0);
  engine::KeyValueStore::Default().SetString(OVA::InstallVersionKey, "old-build");
  recorder->events.clear();
  Start();
  ASSERT_EQ(recorder->Count("AppUpdate"), 1);
  EXPECT_EQ(recorder->events[0].Text("OldVersion"), "old-build");
  EXPECT_EQ(engine::KeyValueStore::Default().GetString(OVA::InstallVersionKey), build);
}

TEST_F(AnalyticsTest, EventsDuringTheCheckAreLostForTheAppLoggerOnly) {
  app->HoldChecks();
  Start();
  OVA::Log("DailyBonus", AnalyticsParams{{"Day", 3}, {"Week", 1}});
  app->ReleaseChecks();
  ASSERT_TRUE(app->WaitForChecks(std::chrono::seconds(5)));
  OVA::Log("DailyBonus", AnalyticsParams{{"Day", 4}, {"Week", 1}});
  ASSERT_EQ(app->Events().size(), 1u);  // AppUpdate and the first were dropped, not queued
  EXPECT_EQ(app->Events()[0].parameters[0], (std::pair<std::string, std::string>{"Day", "4"}));  // as text
  ASSERT_EQ(custom->Events().size(), 3u);                                 // AppUpdate and both bonuses
  EXPECT_EQ(std::get<int>(custom->Events()[2].parameters[0].second), 4);  // as an integer
}

TEST_F(AnalyticsTest, AFailedCheckLogsOneErrorAndTheLoggerStaysSilent) {
  app->SetCheckStatus(engine::DependencyStatus::UnavailableUpdaterequired);
  Start();
  ASSERT_TRUE(app->WaitForChecks(std::chrono::seconds(5)));
  OVA::Log("X");
  EXPECT_TRUE(app->Events().empty());
  EXPECT_EQ(LogCount("UnavailableUpdaterequired"), 1);
  EXPECT_EQ(app->ChecksStarted(), 1);  // no retry
}

TEST_F(AnalyticsTest, UnknownLoggerNamesAreLoggedAndDisabledOnesIgnored) {
  Start(R"({"Logger": "System.IO.File", "Enable": true},
           {"Logger": "OVFramework.Services.Analystics.AppAnalyticsLogger", "Enable": false},
           {"Logger": "OVFramework.Services.Analystics.CustomEventLogger", "Enable": true})");
  EXPECT_TRUE(Logged("CreateLogger:no logger type named System.IO.File"));
  OVA* hub = OVA::Instance();
  ASSERT_EQ(hub->Loggers().size(), 2u);  // the recorder and the custom-event logger
  EXPECT_EQ(app->ChecksStarted(), 0);
}

TEST_F(AnalyticsTest, AThrowingLoggerReachesNeitherTheOthersNorTheCaller) {
  OVA::RegisterLogger(std::make_shared<ThrowingLogger>());
  Start();
  EXPECT_NO_THROW(
      OVA::Log("VideoBonusAccept", AnalyticsParams{{"Item", std::string("coins")}, {"Amount", 5}}));
  EXPECT_EQ(recorder->Count("VideoBonusAccept"), 1);
  EXPECT_EQ(custom->Events().back().name, "VideoBonusAccept");
  EXPECT_TRUE(Logged("logger broke"));
}

TEST_F(AnalyticsTest, WithoutAHubEventsAreDropped) {
  MakeWorld();
  EXPECT_NO_THROW(OVA::Log("AppUpdate"));
  EXPECT_TRUE(custom->Events().empty());
}

TEST_F(AnalyticsTest, LastSessionIsIsoUtcAndUnreadableTextCountsAsAbsent) {
  Start();
  world->SendApplicationPause(true);
  EXPECT_EQ(engine::KeyValueStore::Default().GetString(OVA::LastSessionKey), "2027-03-01T10:00:00Z");
  AdvanceUtc(3600);
  EXPECT_EQ(OVA::LastSession(), DateTime(2027, 3, 1, 10, 0, 0, 0, DateTimeKind::Utc));
  for (const char* text : {"01/03/2027 10:00:00", "", "2027-13-01T10:00:00Z", "2027-03-01T10:00:00"}) {
    engine::KeyValueStore::Default().SetString(OVA::LastSessionKey, text);
    EXPECT_EQ(OVA::LastSession(), now) << text;
  }
}

TEST(IsoDates, StrictForms) {
  using namespace OVFramework::Services::IsoDate;
  EXPECT_EQ(FormatDay(DateTime(2027, 1, 2, 23, 59, 0, 0, DateTimeKind::Utc)), "2027-01-02");
  EXPECT_TRUE(ParseDay("2028-02-29"));
  for (const char* bad :
       {"2027-02-29", "27-01-02", "2027-1-2", "2027/01/02", "", "0000-01-01", "2027-01-02x"})
    EXPECT_FALSE(ParseDay(bad)) << bad;
}

}  // namespace
