/*
 * Tests the local replacements for platform services: app-open ads, analytics, notifications,
 * store review, image coding and the registry that hands them out. Those with delayed answers are
 * driven by world frames, except the dependency check, which answers on a worker thread. Those
 * that record to disk write into the fixture's temporary folder, and the tests parse the files to
 * check what a reader would find.
 */
#include <atomic>
#include <thread>

#include "engine/platform/Device.h"
#include "engine/sdk/FakeAppOpenAdSdk.h"
#include "engine/sdk/FakeMediationSdk.h"
#include "engine/sdk/FakeNotifications.h"
#include "engine/sdk/FileAnalyticsSdk.h"
#include "engine/sdk/FileCustomEventAnalytics.h"
#include "engine/sdk/ImageCodec.h"
#include "engine/sdk/InAppReview.h"
#include "engine/sdk/Sdks.h"
#include "tests/engine/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

using StandIns = sdktest::SdkTest;

// Covers an ad's whole life: load, show, use up, fail. Scripts belong to one unit, so the failure
// set for unit-a leaves unit-b alone. A failed load still calls back, with a null ad and an error
// text.
TEST_F(StandIns, AppOpenAdLoadsPerUnitAndReportsFullScreenEventsInOrder) {
  auto presenter = std::make_shared<HeadlessAdPresenter>();
  FakeAppOpenAdSdk sdk({}, presenter);
  sdk.ScriptLoads("unit-a", {false});
  std::shared_ptr<IAppOpenAd> a, b;
  std::string errorA;
  sdk.Load("unit-a", ScreenOrientation::Landscape, [&](auto ad, const std::string& e) {
    a = ad;
    errorA = e;
  });
  sdk.Load("unit-b", ScreenOrientation::Landscape, [&](auto ad, const std::string&) { b = ad; });
  RunSeconds(1.1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(errorA.empty());
  ASSERT_TRUE(b);
  EXPECT_EQ(sdk.LoadCount("unit-a"), 1);

  std::vector<std::string> events;
  SubscriptionSet subs;
  subs += b->Presented.Subscribe([&] { events.push_back("presented"); });
  subs += b->ImpressionRecorded.Subscribe([&] { events.push_back("impression"); });
  subs += b->Paid.Subscribe([&](AdValue) { events.push_back("paid"); });
  subs += b->Dismissed.Subscribe([&] { events.push_back("dismissed"); });
  b->Show();
  RunSeconds(5.1);
  EXPECT_EQ(events, (std::vector<std::string>{"presented", "impression", "paid", "dismissed"}));

  // A shown ad cannot be shown again; a scripted failure presents nothing.
  std::string failure;
  // This handler is added only after the successful show, so the text it receives comes from the
  // second Show of the same ad object.
  subs += b->FailedToPresent.Subscribe([&](const std::string& e) { failure = e; });
  b->Show();
  world->Frame();
  EXPECT_FALSE(failure.empty());
  // Applies to the next presentation. The ad loads normally and fails only when shown.
  sdk.ScriptPresentFailures(1);
  std::shared_ptr<IAppOpenAd> c;
  sdk.Load("unit-b", ScreenOrientation::Landscape, [&](auto ad, const std::string&) { c = ad; });
  RunSeconds(1.1);
  ASSERT_TRUE(c);
  bool failed = false;
  subs += c->FailedToPresent.Subscribe([&](const std::string&) { failed = true; });
  c->Show();
  world->Frame();
  EXPECT_TRUE(failed);
  // Counts just the first show of b; its repeat and the failed show of c never reached the
  // presenter.
  EXPECT_EQ(presenter->PresentedCount(), 1);
}

// Holding the check makes the order testable: the callback can't run before ReleaseChecks, however
// fast the worker is.
TEST_F(StandIns, DependencyCheckCompletesOnAWorkerThreadWithTheScriptedStatus) {
  FileAnalyticsSdk sdk(folder / "app.jsonl");
  sdk.HoldChecks();
  sdk.SetCheckStatus(DependencyStatus::UnavailableMissing);
  std::atomic<bool> ran{false};
  std::thread::id worker;
  std::atomic<int> status{-1};
  sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    // The thread id is a plain variable. It may be read by the test because the release store to
    // ran comes after it and the test loads ran with acquire first; the relaxed store to status
    // relies on the same pair. Moving the store to ran further up would create a data race.
    worker = std::this_thread::get_id();
    status.store(static_cast<int>(s), std::memory_order_relaxed);
    ran.store(true, std::memory_order_release);
  });
  // Here the timeout is the expected result: the check is still held after 20 ms.
  EXPECT_FALSE(sdk.WaitForChecks(std::chrono::milliseconds(20)));
  EXPECT_FALSE(ran.load(std::memory_order_acquire));
  sdk.ReleaseChecks();
  ASSERT_TRUE(sdk.WaitForChecks(std::chrono::seconds(5)));
  EXPECT_TRUE(ran.load(std::memory_order_acquire));
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(status.load(), static_cast<int>(DependencyStatus::UnavailableMissing));
  EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

// Destroying the SDK lets a held check go and waits for its callback, so ran is already true right
// after the block. The flag lives outside the block because the callback writes to it during
// destruction.
TEST_F(StandIns, HeldCheckIsReleasedWhenTheSdkGoes) {
  std::atomic<bool> ran{false};
  {
    FileAnalyticsSdk sdk(folder / "app.jsonl");
    sdk.HoldChecks();
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) { ran = true; });
  }
  EXPECT_TRUE(ran);
}

// Default-constructed objects write to the data folder, here the temporary one. The files are read
// while both objects are still alive, so an event must be on disk when the log call returns. An
// empty parameter value is kept, but an event without parameters has no "params" key at all.
TEST_F(StandIns, AnalyticsEventsAreReadableJsonLinesInTheDataFolder) {
  FileAnalyticsSdk app;
  FileCustomEventAnalytics custom;
  app.LogEvent("AppUpdate", {{"OldVersion", ""}});
  app.LogEvent("Started");
  custom.CustomEvent("DailyBonus", {{"Day", 3}, {"Week", 1}, {"Note", std::string("x")}});
  auto appLines = ReadLines(folder / FileAnalyticsSdk::kDefaultFileName);
  ASSERT_EQ(appLines.size(), 2u);
  EXPECT_EQ(appLines[0]["event"], "AppUpdate");
  EXPECT_EQ(appLines[0]["params"]["OldVersion"], "");
  EXPECT_FALSE(appLines[1].contains("params"));
  EXPECT_TRUE(appLines[0]["time"].get<std::string>().ends_with("Z"));
  auto customLines = ReadLines(folder / FileCustomEventAnalytics::kDefaultFileName);
  ASSERT_EQ(customLines.size(), 1u);
  EXPECT_EQ(customLines[0]["params"]["Day"], 3);  // integers stay numbers
  EXPECT_EQ(customLines[0]["params"]["Note"], "x");
}

TEST_F(StandIns, PluginNotificationsAreRecordedWithTheirDueTimeAndCancelled) {
  FakeNotificationPlugin plugin;
  // A fixed clock makes the due time exact: 1 March 2027, 10:00, plus the 24 h delay gives
  // 2027-03-02T10:00:00Z.
  plugin.SetClock(
      [] { return std::chrono::sys_days(std::chrono::year{2027} / 3 / 1) + std::chrono::hours(10); });
  NotificationParams p;
  p.id = plugin.NextUnusedId();
  p.delay = std::chrono::hours(24);
  p.title = "Come back";
  p.message = "The squad waits";
  p.callbackData = "retention 1";
  plugin.Send(p);
  // Unlike the analytics files, this one is a single JSON array holding the whole schedule. After
  // CancelAll it must still parse, now with no entries.
  auto file = nlohmann::json::parse(std::ifstream(folder / FakeNotificationPlugin::kDefaultFileName));
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0]["title"], "Come back");
  EXPECT_EQ(file[0]["text"], "The squad waits");
  EXPECT_EQ(file[0]["data"], "retention 1");
  EXPECT_EQ(file[0]["due"], "2027-03-02T10:00:00Z");
  plugin.CancelAll();
  EXPECT_TRUE(plugin.Scheduled().empty());
  EXPECT_TRUE(
      nlohmann::json::parse(std::ifstream(folder / FakeNotificationPlugin::kDefaultFileName)).empty());
}

TEST_F(StandIns, PlatformNeedsInitializeAndReportsTheOpenedNotificationOnce) {
  FakeNotificationPlatform platform;
  // Scheduling before Initialize is refused with -1; accepted notifications get a positive id.
  EXPECT_EQ(platform.ScheduleNotification({}, {}), -1);
  platform.Initialize({{"retention_channel", "Retention Channel", "Retention notifications"}});
  PlatformNotification n = platform.CreateNotification();
  n.title = "T";
  n.data = "retention 3";
  // This time is local and carries no zone, so the due text has no trailing Z, unlike the plugin's
  // UTC times.
  auto when = std::chrono::local_days(std::chrono::year{2027} / 1 / 5) + std::chrono::hours(9);
  EXPECT_GT(platform.ScheduleNotification(n, when), 0);
  auto file = nlohmann::json::parse(std::ifstream(folder / FakeNotificationPlatform::kDefaultFileName));
  EXPECT_EQ(file[0]["due"], "2027-01-05T09:00:00");
  // Scheduling a notification doesn't count as opening it. After the simulated opening the first
  // query returns it and uses it up, so the second finds nothing.
  EXPECT_FALSE(platform.GetLastNotification());
  platform.SimulateOpenedFrom(n);
  auto opened = platform.GetLastNotification();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->data, "retention 3");
  EXPECT_FALSE(platform.GetLastNotification());
  platform.CancelAllScheduledNotifications();
  EXPECT_TRUE(platform.Scheduled().empty());
}

// The flow has two steps, and the second needs the info object the first one delivers. Both answer
// through callbacks in a later frame, so the world has to run after each call.
TEST_F(StandIns, ReviewFlowRequestsThenOpensTheStorePage) {
  Device::SetHeadless(true);
  DesktopInAppReview review;
  std::optional<ReviewInfo> info;
  review.RequestReviewFlow([&](std::optional<ReviewInfo> i, const std::string&) { info = i; });
  EXPECT_FALSE(info);  // answered on the main thread later, as the store does
  world->Frame();
  ASSERT_TRUE(info);
  bool done = false;
  review.LaunchReviewFlow(*info, [&] { done = true; });
  world->Frame();
  EXPECT_TRUE(done);
  ASSERT_EQ(review.Launched().size(), 1u);
  EXPECT_EQ(review.Launched()[0], "market://details?id=" + Device::AppId());

  review.SetRequestFails(true);
  std::string error;
  // info still holds the value of the successful request, so finding it empty afterwards proves
  // that the failure callback ran and overwrote it.
  review.RequestReviewFlow([&](std::optional<ReviewInfo> i, const std::string& e) {
    info = i;
    error = e;
  });
  world->Frame();
  EXPECT_FALSE(info);
  EXPECT_FALSE(error.empty());
}

TEST_F(StandIns, ImageCodecRoundTripsAndRefusesWhatIsNotABoundedImage) {
  // Two pixels, one opaque red and one opaque blue, four bytes each. PNG is lossless, so the bytes
  // must come back unchanged; JPEG is lossy, so for it only a successful decode is checked.
  ImageCodec::Image image{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  auto png = ImageCodec::EncodePng(image);
  ASSERT_TRUE(png);
  std::string error;
  auto decoded = ImageCodec::Decode(*png, {}, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->rgba, image.rgba);
  auto jpeg = ImageCodec::EncodeJpeg(image);
  ASSERT_TRUE(jpeg);
  EXPECT_TRUE(ImageCodec::Decode(*jpeg, {}, error));

  const std::vector<std::uint8_t> garbage{'h', 'e', 'l', 'l', 'o', 0, 1, 2, 3};
  EXPECT_FALSE(ImageCodec::Decode(garbage, {}, error));
  EXPECT_FALSE(ImageCodec::Decode({}, {}, error));
  // The 2 x 1 image fits well within 64 x 64, so only the byte limit of 16 can refuse it.
  EXPECT_FALSE(ImageCodec::Decode(*png, {16, 64, 64}, error));  // too many bytes
  // A PNG header that claims 100000 x 100000 pixels is refused before decoding.
  std::vector<std::uint8_t> huge(png->begin(), png->end());
  // Writes a number with its highest byte first, as PNG stores it: 100000 becomes 00 01 86 A0.
  // Width starts at byte 16, after the 8-byte signature and the chunk's length and type; height
  // follows at 20. The change is made in a copy because the intact PNG is needed again below.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  put32(16, 100000);
  put32(20, 100000);
  EXPECT_FALSE(ImageCodec::Decode(huge, {}, error));
  // Signature and header chunk take 33 bytes, so a cut at 30 falls inside the header chunk.
  EXPECT_FALSE(ImageCodec::Decode(std::span(*png).first(30), {}, error));  // truncated
}

// The registry is shared by the whole process, so the test resets it at both ends and leaves no
// replacement behind for others.
TEST_F(StandIns, RegistryHandsOutStandInsUntilReplaced) {
  Sdks::ResetAll();
  auto first = Sdks::Mediation();
  EXPECT_EQ(first, Sdks::Mediation());
  auto mine = std::make_shared<FakeMediationSdk>();
  Sdks::SetMediation(mine);
  EXPECT_EQ(Sdks::Mediation(), mine);
  Sdks::ResetAll();
  // mine still keeps the old object alive, so a new one can't get the same address and the
  // comparison is reliable.
  EXPECT_NE(Sdks::Mediation(), mine);
  Sdks::ResetAll();
}

}  // namespace
