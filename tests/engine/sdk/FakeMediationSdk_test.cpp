/*
 * Tests the scripted ad SDK: loading, showing, failing and the order of the events it raises. The
 * fixture joins the SDK to a headless presenter and a recorder that turns each subscribed event
 * into a text line. A test calls the SDK, runs the world for some frames so that loads and shows
 * can finish, then compares the lines. Without a script, loads and shows succeed as long as the
 * SDK is online and the fill rate allows it.
 */
#include "engine/sdk/FakeMediationSdk.h"

#include <string>
#include <vector>

#include "tests/engine/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

// Records every event of the SDK as a line, in the order they arrive.
struct Recorder {
  // The callbacks keep a pointer to this object, so it must not be copied or moved after
  // construction; the fixture holds it by unique_ptr. Load failures include the description
  // because tests tell causes apart by it, while show failures are reduced to the event.
  explicit Recorder(IMediationSdk& sdk) {
    subs += sdk.RewardedVideoAvailabilityChanged.Subscribe(
        [this](bool a) { lines.push_back(a ? "rv.available" : "rv.unavailable"); });
    subs += sdk.RewardedVideoRewarded.Subscribe([this] { lines.push_back("rv.rewarded"); });
    subs += sdk.RewardedVideoClosed.Subscribe([this] { lines.push_back("rv.closed"); });
    subs +=
        sdk.RewardedVideoShowFailed.Subscribe([this](MediationError) { lines.push_back("rv.showFailed"); });
    subs += sdk.InterstitialReady.Subscribe([this] { lines.push_back("is.ready"); });
    subs += sdk.InterstitialLoadFailed.Subscribe(
        [this](MediationError e) { lines.push_back("is.loadFailed:" + e.description); });
    subs += sdk.InterstitialOpened.Subscribe([this] { lines.push_back("is.opened"); });
    subs += sdk.InterstitialClosed.Subscribe([this] { lines.push_back("is.closed"); });
    subs +=
        sdk.InterstitialShowFailed.Subscribe([this](MediationError) { lines.push_back("is.showFailed"); });
    subs += sdk.BannerLoaded.Subscribe([this] { lines.push_back("banner.loaded"); });
    subs += sdk.BannerLoadFailed.Subscribe([this](MediationError) { lines.push_back("banner.loadFailed"); });
  }
  std::vector<std::string> lines;
  SubscriptionSet subs;
};

class FakeMediationSdkTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    presenter = std::make_shared<HeadlessAdPresenter>();
    sdk = std::make_unique<FakeMediationSdk>(MediationSettings{}, presenter);
    recorder = std::make_unique<Recorder>(*sdk);
  }
  // The recorder holds subscriptions to the SDK's events, so it goes while the SDK still exists.
  // Both go before the base class destroys the world that drives them.
  void TearDown() override {
    recorder.reset();
    sdk.reset();
    SdkTest::TearDown();
  }
  // Brings the SDK to the point where a video can be shown. 1.1 s is long enough for one load, and
  // clearing the lines removes the "rv.available" it caused, so tests see only what they trigger
  // themselves.
  void InitVideoReady() {
    sdk->Init("5c3e91fa", {MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial});
    RunSeconds(1.1);
    ASSERT_TRUE(sdk->IsRewardedVideoAvailable());
    recorder->lines.clear();
  }
  std::shared_ptr<HeadlessAdPresenter> presenter;
  std::unique_ptr<FakeMediationSdk> sdk;
  std::unique_ptr<Recorder> recorder;
};

// Only the rewarded video loads by itself after Init. Interstitial and banner are initialised too,
// but without a load call they report nothing, so "rv.available" is the single line.
TEST_F(FakeMediationSdkTest, StartUpIsRecordedAndVideosLoadAfterTheDelay) {
  sdk->Init("5c3e91fa",
            {MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial, MediationAdUnit::Banner});
  EXPECT_EQ(sdk->Calls().front(), "Init(5c3e91fa,RewardedVideo,Interstitial,Banner)");
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
  RunSeconds(0.5);
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
  RunSeconds(0.6);
  EXPECT_TRUE(sdk->IsRewardedVideoAvailable());
  EXPECT_EQ(recorder->lines, (std::vector<std::string>{"rv.available"}));
}

// An early close gives no reward, and a late reward arrives after the close, so game code can't
// rely on the reward coming first. A failed show doesn't report the video as unavailable.
TEST_F(FakeMediationSdkTest, RewardedVideoOutcomesComeInTheNetworksOrder) {
  struct Case {
    std::optional<ScriptedShow> script;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, {"rv.unavailable", "rv.rewarded", "rv.closed"}},
      {ScriptedShow::Complete, {"rv.unavailable", "rv.rewarded", "rv.closed"}},
      {ScriptedShow::CloseEarly, {"rv.unavailable", "rv.closed"}},
      {ScriptedShow::LateReward, {"rv.unavailable", "rv.closed", "rv.rewarded"}},
      {ScriptedShow::Fail, {"rv.showFailed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.back());
    // Each case gets a new SDK, so neither a leftover script nor an event of the previous case can
    // reach the next one. The old recorder goes before the SDK it listens to is replaced.
    recorder.reset();
    sdk = std::make_unique<FakeMediationSdk>(MediationSettings{}, presenter);
    recorder = std::make_unique<Recorder>(*sdk);
    InitVideoReady();
    // An empty script leaves the show unscripted, which has to behave like Complete.
    if (c.script) sdk->ScriptShows(MediationAdUnit::RewardedVideo, {*c.script});
    sdk->ShowRewardedVideo();
    RunSeconds(5.0 + 0.6);  // the ad's 5 s and a late reward's 0.5 s
    // The next video loads while this one is being shown or soon after, so "rv.available" can turn
    // up in the window. It says nothing about the outcome and is left out.
    std::vector<std::string> got;
    for (auto& line : recorder->lines)
      if (line != "rv.available") got.push_back(line);
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(FakeMediationSdkTest, ClosingEarlyOnScreenGivesNoReward) {
  InitVideoReady();
  sdk->ShowRewardedVideo();
  world->Frame();
  ASSERT_TRUE(presenter->IsPresenting());
  // The argument tells whether the ad was watched to the end; false leads to a close without a
  // reward. The frame before lets the ad appear, and the one after lets the event arrive.
  presenter->CloseNow(false);
  world->Frame();
  EXPECT_EQ(recorder->lines, (std::vector<std::string>{"rv.unavailable", "rv.closed"}));
}

// The rewarded unit wasn't named in Init and the interstitial was never loaded. Both calls end in
// a failure event, in the order of the calls.
TEST_F(FakeMediationSdkTest, ShowingWithoutAnAdFails) {
  sdk->Init("k", {MediationAdUnit::Interstitial});
  sdk->ShowRewardedVideo();
  sdk->ShowInterstitial();
  world->Frame();
  world->Frame();
  EXPECT_EQ(recorder->lines, (std::vector<std::string>{"rv.showFailed", "is.showFailed"}));
}

TEST_F(FakeMediationSdkTest, InterstitialLoadsByScriptAndShowsOpenedThenClosed) {
  sdk->Init("k", {MediationAdUnit::Interstitial});
  // The script is used up one entry per load that really starts: the first fails with "No Fill",
  // the second succeeds. The repeated call during the second load takes no entry and raises no
  // event, yet the call count includes it, hence 3.
  sdk->ScriptLoads(MediationAdUnit::Interstitial, {false, true});
  sdk->LoadInterstitial();
  RunSeconds(1.1);
  EXPECT_FALSE(sdk->IsInterstitialReady());
  sdk->LoadInterstitial();
  sdk->LoadInterstitial();  // ignored while loading
  RunSeconds(1.1);
  EXPECT_TRUE(sdk->IsInterstitialReady());
  sdk->ShowInterstitial();
  RunSeconds(5.1);
  EXPECT_EQ(recorder->lines,
            (std::vector<std::string>{"is.loadFailed:No Fill", "is.ready", "is.opened", "is.closed"}));
  EXPECT_EQ(sdk->CallCount("LoadInterstitial"), 3);
  EXPECT_FALSE(sdk->IsInterstitialReady());
}

TEST_F(FakeMediationSdkTest, InterstitialShowFailureIsScriptable) {
  sdk->Init("k", {MediationAdUnit::Interstitial});
  sdk->LoadInterstitial();
  RunSeconds(1.1);
  sdk->ScriptShows(MediationAdUnit::Interstitial, {ScriptedShow::Fail});
  sdk->ShowInterstitial();
  world->Frame();
  EXPECT_EQ(recorder->lines.back(), "is.showFailed");
  // A scripted failure is reported before the presenter is asked, so nothing was put on screen.
  EXPECT_EQ(presenter->PresentedCount(), 0);
}

// An interstitial load fails offline and is not retried, with a text that differs from "No Fill".
// The rewarded video reports nothing while offline and loads by itself once the network is back,
// without another Init.
TEST_F(FakeMediationSdkTest, OfflineLoadsFailAndVideosWaitForTheNetwork) {
  sdk->SetOnline(false);
  sdk->Init("k", {MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial});
  sdk->LoadInterstitial();
  RunSeconds(3);
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
  EXPECT_EQ(recorder->lines, (std::vector<std::string>{"is.loadFailed:No internet connection"}));
  sdk->SetOnline(true);
  RunSeconds(1.1);
  EXPECT_TRUE(sdk->IsRewardedVideoAvailable());
}

// A loaded banner shows without a call to DisplayBanner. Hiding keeps it loaded, so it can be
// displayed again without a new load; destroying drops both states and also cancels a load under
// way.
TEST_F(FakeMediationSdkTest, BannerIsVisibleWhenLoadedUntilHiddenOrDestroyed) {
  sdk->Init("k", {MediationAdUnit::Banner});
  sdk->LoadBanner(MediationBannerSize::Rectangle, MediationBannerPosition::Top);
  RunSeconds(1.1);
  EXPECT_EQ(recorder->lines, (std::vector<std::string>{"banner.loaded"}));
  EXPECT_TRUE(sdk->BannerVisible());
  sdk->HideBanner();
  EXPECT_FALSE(sdk->BannerVisible());
  sdk->DisplayBanner();
  EXPECT_TRUE(sdk->BannerVisible());
  sdk->DestroyBanner();
  EXPECT_FALSE(sdk->BannerVisible());
  EXPECT_FALSE(sdk->BannerLoadedNow());
  // A load destroyed before it ends reports nothing.
  sdk->LoadBanner(MediationBannerSize::Rectangle, MediationBannerPosition::Top);
  sdk->DestroyBanner();
  RunSeconds(1.1);
  EXPECT_EQ(recorder->lines.size(), 1u);
}

TEST_F(FakeMediationSdkTest, FillRateZeroNeverFills) {
  // The 0 is the fill rate, so no load finds an ad. Five seconds are several times the usual load
  // delay.
  sdk = std::make_unique<FakeMediationSdk>(MediationSettings{1.0f, 0.0f}, presenter);
  recorder = std::make_unique<Recorder>(*sdk);
  sdk->Init("k", {MediationAdUnit::RewardedVideo});
  RunSeconds(5);
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
}

TEST_F(FakeMediationSdkTest, PresenterClosesBySelfAfterItsTimeAndRefusesASecondAd) {
  // Each flag starts at the opposite of the expected result, so the checks fail if a callback
  // never runs.
  bool first = false, second = true;
  int firstCalls = 0;
  presenter->Present({"A", 2.0f, true}, [&](bool w) {
    first = w;
    ++firstCalls;
  });
  // A is still up, so B is refused with false and leaves A's showing and its callback untouched. A
  // then ends by itself after 2 s and reports exactly once.
  presenter->Present({"B", 2.0f, true}, [&](bool w) { second = w; });
  world->Frame();
  EXPECT_FALSE(second);
  EXPECT_TRUE(presenter->IsPresenting());
  RunSeconds(2.1);
  EXPECT_TRUE(first);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_FALSE(presenter->IsPresenting());
}

}  // namespace
