/*
 * Drives two notification managers, the LocalNotificationEx one through a fake platform and the
 * LocalNotification one through a fake plugin, and checks what a pause leaves scheduled. The
 * fixture installs both fakes, a localizer and a counting random source, then builds a world and a
 * hub. A test adds a manager with Start, sends application pause, resume or quit through the
 * world, and reads the result from the fakes or from the recorder. Settings and platform switches
 * go in before Start, except where a test wants to see a later change picked up.
 */
#include "engine/platform/Device.h"
#include "engine/sdk/FakeNotifications.h"
#include "game/services/LocalNotification/NotificationManager.h"
#include "game/services/LocalNotificationEx/NotificationManager.h"
#include "tests/game/services/ServicesTestSupport.h"

using namespace servicestest;
namespace Ex = OVFramework::Services::LocalNotificationEx;
namespace Fw = OVFramework::Services::LocalNotification;

namespace {

// The base SetUp must run first, because it resets the SDK registry and ServicePlatform and would
// drop the fakes, localizer and random source set here. Tests keep their own pointers to the fakes
// so they can inspect them after the managers have used them.
class NotificationsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    platform = std::make_shared<engine::FakeNotificationPlatform>();
    plugin = std::make_shared<engine::FakeNotificationPlugin>();
    engine::Sdks::SetNotificationPlatform(platform);
    engine::Sdks::SetNotificationPlugin(plugin);
    OVFramework::Services::ServicePlatform::SetLocalizer(
        [](std::string_view key) { return "text of " + std::string(key); });
    // The counter is copied into the mutable lambda and lives on there. With min 0 and max 3,
    // successive calls give 0, 1, 2, 0, so neighbouring picks differ. max must be greater than
    // min, or the modulo divides by zero.
    int next = 0;
    OVFramework::Services::ServicePlatform::SetRandom(
        [next](int min, int max) mutable { return min + (next++ % (max - min)); });
    // The world comes before the hub, since the hub is a component on an object created in that
    // world. The hub is what carries events to the recorder.
    MakeWorld();
    MakeHub();
  }
  // Runs one frame after adding the component, so that its start work is done before the test
  // sends any lifecycle message.
  template <class Manager>
  Manager* Start() {
    auto* m = engine::GameObject::Create("Notifications")->AddComponent<Manager>();
    world->Frame();
    return m;
  }
  // Keeps the platform's own order, so comparisons against a list also check the order of the
  // days.
  std::vector<std::string> Data() const {
    std::vector<std::string> data;
    for (auto& n : platform->Scheduled()) data.push_back(n.data);
    return data;
  }

  std::shared_ptr<engine::FakeNotificationPlatform> platform;
  std::shared_ptr<engine::FakeNotificationPlugin> plugin;
};

// The data strings carry the day number counted from 1, while indexes into the scheduled list
// count from 0: index 2 is "retention 3".
const std::vector<std::string> kEightDays = {"retention 1", "retention 2", "retention 3", "retention 4",
                                             "retention 5", "retention 6", "retention 7", "retention 8"};

TEST_F(NotificationsTest, APauseSchedulesOneRetentionNotificationPerDay) {
  Start<Ex::NotificationManager>();
  EXPECT_EQ(platform->Channels().at(0).id, "retention_channel");
  EXPECT_EQ(platform->Channels().at(0).name, "Retention Channel");
  EXPECT_EQ(platform->Channels().at(0).description, "Retention notifications");
  world->SendApplicationPause(true);
  ASSERT_EQ(Data(), kEightDays);
  // Delivery times are local wall-clock seconds, not UTC, so the expected value starts from local
  // time. Day d is that time plus d days, converted from ticks since the DateTime epoch to whole
  // seconds since the Unix epoch.
  auto local = now.ToLocalTime();
  for (int d = 1; d <= 8; ++d) {
    const auto& n = platform->ScheduledNotifications()[d - 1];
    auto expected =
        (local.AddDays(d).Ticks() - DateTime::UnixEpochTicks) / OVFramework::Core::TimeSpan::TicksPerSecond;
    EXPECT_EQ(n.deliveryTime.time_since_epoch().count(), expected) << d;
    EXPECT_EQ(n.group, "retention_channel");
    EXPECT_EQ(n.largeIcon, "app_icon");
    EXPECT_TRUE(n.title.starts_with("text of notifications.retention."));
  }
  // The messages are picked among the three configured ones.
  EXPECT_NE(platform->ScheduledNotifications()[0].title, platform->ScheduledNotifications()[1].title);
  // The configured records are not stamped.
  for (auto& m : Ex::NotificationManager::Config().retentionNotifications) EXPECT_EQ(m.analyticsId, "");
  // The file a person can read.
  auto file =
      nlohmann::json::parse(std::ifstream(dataFolder / engine::FakeNotificationPlatform::kDefaultFileName));
  EXPECT_EQ(file.size(), 8u);
  EXPECT_EQ(file[2]["data"], "retention 3");
}

TEST_F(NotificationsTest, OnlyTheLastPauseCountsAndAResumeClears) {
  Start<Ex::NotificationManager>();
  world->SendApplicationPause(true);
  // Moves the clock five minutes so the two pauses would give different delivery times. Eight
  // entries rather than sixteen show that the second pause replaced the first set.
  AdvanceUtc(300);
  world->SendApplicationPause(true);
  ASSERT_EQ(platform->Scheduled().size(), 8u);
  auto first = platform->ScheduledNotifications()[0].deliveryTime;
  // The remainder by 86400 leaves just the time of day, whichever day is first. The clock now
  // reads 10:05 UTC, so in a zone equal to UTC both sides are 36300.
  EXPECT_EQ(
      (first - std::chrono::local_seconds{}).count() % 86400,
      ((now.ToLocalTime().Ticks() - DateTime::UnixEpochTicks) / OVFramework::Core::TimeSpan::TicksPerSecond) %
          86400);
  world->SendApplicationPause(false);
  EXPECT_TRUE(platform->Scheduled().empty());
  // A lower bound, so additional dismissals do not break the test.
  EXPECT_GE(platform->DismissAllCount(), 3);
  // Quitting schedules as a pause does, here starting from the empty list the resume left.
  world->SendApplicationQuit();
  EXPECT_EQ(platform->Scheduled().size(), 8u);
}

TEST_F(NotificationsTest, OpeningFromANotificationIsReported) {
  Start<Ex::NotificationManager>();
  engine::PlatformNotification opened;
  opened.data = "retention 3";
  // The opening notification has to be in place before the resume, as the resume is what makes the
  // manager look for it and report it.
  platform->SimulateOpenedFrom(opened);
  world->SendApplicationPause(false);
  ASSERT_EQ(recorder->Count("notification_open"), 1);
  EXPECT_EQ(recorder->events.back().Text("message_name"), "retention 3");
  EXPECT_EQ(Ex::NotificationManager::NotificationCallBackData(), "retention 3");
  // The value passed in is not kept: after the call the getter returns an empty string, so the
  // setter acts as a clear.
  Ex::NotificationManager::SetNotificationCallBackData("anything");
  EXPECT_EQ(Ex::NotificationManager::NotificationCallBackData(), "");
}

TEST_F(NotificationsTest, SettingsThatScheduleNothing) {
  struct Case {
    const char* name;
    std::string config;
    int sdkLevel;
    std::vector<std::string> expected;
  };
  // An empty expected list means the pause schedules nothing. In the days case 0 and -2 are
  // dropped and 3 is kept, so one bad entry does not discard the rest of the list.
  const std::vector<Case> cases = {
      {"no days", R"({"retentionDays": []})", 33, {}},
      {"no messages", R"({"retentionNotifications": []})", 33, {}},
      {"retention off", R"({"retentionEnable": false})", 33, {}},
      {"local off", R"({"localEnable": false})", 33, {}},
      {"days in the past skipped", R"({"retentionDays": [0, -2, 3]})", 33, {"retention 3"}},
      {"old system", "{}", 20, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeWorld();
    // A new fake per case keeps entries scheduled by an earlier case out of Data().
    platform = std::make_shared<engine::FakeNotificationPlatform>();
    engine::Sdks::SetNotificationPlatform(platform);
    OVFramework::Services::ServicePlatform::SetSdkLevel(c.sdkLevel);
    // The configuration must be in the map before Start, because a record is kept for the run once
    // it has been read.
    UseConfig({{"OVNotifications", c.config}});
    Start<Ex::NotificationManager>();
    world->SendApplicationPause(true);
    EXPECT_EQ(Data(), c.expected);
  }
}

TEST_F(NotificationsTest, EditorSwitchKeepsTheDeviceUntouched) {
  // Set before Start so that the zero cancel count below also covers the manager's start, not just
  // the pause.
  OVFramework::Services::ServicePlatform::SetEditor(true);
  Start<Ex::NotificationManager>();
  world->SendApplicationPause(true);
  EXPECT_TRUE(platform->Scheduled().empty());
  EXPECT_EQ(platform->CancelCount(), 0);
}

TEST_F(NotificationsTest, FrameworkVariantSendsPluginParameters) {
  Start<Fw::NotificationManager>();
  EXPECT_EQ(plugin->CancelCount(), 1);  // at start
  world->SendApplicationPause(true);
  ASSERT_EQ(plugin->Sent().size(), 8u);
  // Index 2 is the third day, hence the delay of 3 x 24 = 72 hours. This variant passes a delay
  // relative to the pause, where the other one passes an absolute local time.
  const auto& p = plugin->Sent()[2];
  EXPECT_EQ(p.callbackData, "retention 3");
  EXPECT_EQ(p.delay, std::chrono::hours(72));
  EXPECT_EQ(p.importance, 4);
  EXPECT_EQ(p.largeIcon, "app_icon");
  EXPECT_EQ(p.group, "Vardosk");
  EXPECT_EQ(p.channel, engine::Device::AppId());
  // The ticker carries the raw text key, while the message carries the localized text that the
  // fixture's localizer prefixes with "text of".
  EXPECT_TRUE(p.ticker.starts_with("notifications.retention."));
  EXPECT_TRUE(p.message.starts_with("text of notifications.retention."));
  world->SendApplicationPause(false);
  EXPECT_TRUE(plugin->Scheduled().empty());

  // The system string changes while the manager is already running, and the next pause obeys it,
  // so the level is not fixed at start.
  OVFramework::Services::ServicePlatform::SetOperatingSystem("Android OS 5.1 / API-22");
  world->SendApplicationPause(true);
  EXPECT_TRUE(plugin->Scheduled().empty());
}

}  // namespace
