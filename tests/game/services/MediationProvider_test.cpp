#include "game/services/Ads/MediationProvider.h"

#include "engine/sdk/FakeMediationSdk.h"
#include "game/services/Ads/Ads.h"
#include "tests/game/services/ServicesTestSupport.h"

using namespace OVFramework::Services::Ads;
using namespace servicestest;

namespace {

class MediationTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    MakeWorld();
    MakeHub();
    presenter = std::make_shared<engine::HeadlessAdPresenter>();
    sdk = std::make_shared<engine::FakeMediationSdk>(engine::MediationSettings{}, presenter);
    engine::Sdks::SetMediation(sdk);
    // The shipped AdsData asset: the mediation provider for videos, interstitials and rectangles.
    ads = engine::GameObject::Create("App")->AddComponent<Ads>();
    ads->Initialize([] { return false; }, [] { return false; }, [] { return 7; });
    subs += ads->OnVideoStart.Subscribe([this] { adEvents.push_back("start"); });
    subs += ads->OnVideoClosed.Subscribe([this] { adEvents.push_back("closed"); });
    provider = std::dynamic_pointer_cast<MediationProvider>(ads->Providers().at(0));
  }
  void Jump(double seconds) {
    world->Stepped()->Advance(engine::SecondsToTicks(seconds));
    world->Frame();
  }
  void WaitForVideo() {
    ASSERT_TRUE(world->RunUntil([&] { return ads->CanShowIncentivizedVideo(); }, 200));
  }
  std::vector<std::string> AdEventIds() const {
    std::vector<std::string> ids;
    for (auto& e : recorder->events)
      if (e.id.starts_with("ads_")) ids.push_back(e.id + ":" + e.Text("type").substr(0, 1));
    return ids;
  }

  std::shared_ptr<engine::HeadlessAdPresenter> presenter;
  std::shared_ptr<engine::FakeMediationSdk> sdk;
  std::shared_ptr<MediationProvider> provider;
  Ads* ads = nullptr;
  std::vector<std::string> adEvents;
  engine::SubscriptionSet subs;
};

TEST_F(MediationTest, ShippedSettingsStartTheSdkAndListTheProviderForThreeFormats) {
  ASSERT_TRUE(provider);
  EXPECT_TRUE(provider->Initialized());
  EXPECT_EQ(sdk->Calls().at(0), "Init(5c3e91fa,RewardedVideo,Interstitial,Banner)");
  EXPECT_EQ(sdk->Calls().at(1), "SetAdaptersDebug(true)");
  EXPECT_EQ(sdk->Calls().at(2), "ValidateIntegration");
  EXPECT_TRUE(sdk->Calls().at(3).starts_with("SetUserId("));
  EXPECT_EQ(sdk->Calls().at(4), "ShouldTrackNetworkState(true)");
  EXPECT_EQ(sdk->CallCount("LoadInterstitial"), 1);
  EXPECT_EQ(sdk->CallCount("LoadBanner(Rectangle,Top)"), 1);
  EXPECT_EQ(ads->Videos().size(), 1u);
  EXPECT_EQ(ads->Interstitials().size(), 1u);
  EXPECT_EQ(ads->RectangleBanners().size(), 1u);
}

TEST_F(MediationTest, CompletedVideoRewardsTheCallerAndLogsItsEvents) {
  WaitForVideo();
  std::optional<bool> result;
  ads->ShowIncentivizedVideo(VideoLocation::LevelEnd, [&](bool ok) { result = ok; });
  EXPECT_EQ(adEvents, (std::vector<std::string>{"start"}));
  ASSERT_TRUE(world->RunUntil([&] { return result.has_value(); }, 60 * 6));
  EXPECT_EQ(result, true);
  EXPECT_EQ(adEvents, (std::vector<std::string>{"start", "closed"}));
  auto ids = AdEventIds();
  auto at = [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
  EXPECT_LT(at("ads_cache:r"), at("ads_tryshow:r"));
  EXPECT_LT(at("ads_tryshow:r"), at("ads_cview:r"));
  EXPECT_LT(at("ads_cview:r"), static_cast<long>(ids.size()));
  EXPECT_FALSE(ads->CanShowIncentivizedVideo());  // not ready until the SDK reports availability anew
}

TEST_F(MediationTest, VideoShowWithNothingLoadedFailsAtOnceAndLogsNothing) {
  std::optional<bool> result;
  provider->Show("Home", [&](bool ok) { result = ok; });
  EXPECT_EQ(result, false);
  EXPECT_EQ(sdk->CallCount("ShowRewardedVideo"), 0);
  EXPECT_TRUE(AdEventIds().empty());
}

// The hang cases: every way a video can end tells the caller exactly once.
TEST_F(MediationTest, EveryVideoEndingCompletesTheCallerOnce) {
  struct Case {
    const char* name;
    engine::ScriptedShow outcome;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"complete", engine::ScriptedShow::Complete, true},
      {"closed early", engine::ScriptedShow::CloseEarly, false},
      {"late reward within the grace", engine::ScriptedShow::LateReward, true},
      {"show failed", engine::ScriptedShow::Fail, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    WaitForVideo();
    sdk->ScriptShows(engine::MediationAdUnit::RewardedVideo, {c.outcome});
    int calls = 0;
    bool result = !c.expected;
    ads->ShowIncentivizedVideo(VideoLocation::Home, [&](bool ok) {
      ++calls;
      result = ok;
    });
    RunSeconds(5 + MediationProvider::RewardGraceSeconds + 0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, c.expected);
    RunSeconds(2);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(MediationTest, ClosedVideoWaitsOnlyTheGraceForItsReward) {
  WaitForVideo();
  std::optional<bool> result;
  ads->ShowIncentivizedVideo(VideoLocation::Home, [&](bool ok) { result = ok; });
  world->Frame();
  presenter->CloseNow(false);  // the player closes the ad
  world->Frame();
  EXPECT_FALSE(result.has_value());
  RunSeconds(MediationProvider::RewardGraceSeconds + 0.1);
  EXPECT_EQ(result, false);
  EXPECT_EQ(adEvents.back(), "closed");  // the music comes back
  sdk->RewardedVideoRewarded();          // far too late: ignored
  EXPECT_EQ(result, false);
}

TEST_F(MediationTest, ASecondShowReleasesTheFirstCaller) {
  WaitForVideo();
  std::vector<std::string> results;
  provider->Show("A", [&](bool ok) { results.push_back(std::string("A:") + (ok ? "1" : "0")); });
  provider->Show("B", [&](bool ok) { results.push_back(std::string("B:") + (ok ? "1" : "0")); });
  EXPECT_EQ(results, (std::vector<std::string>{"A:0", "B:0"}));  // B found nothing loaded
}

TEST_F(MediationTest, InterstitialShowFailureCountsAsClosed) {
  ASSERT_TRUE(world->RunUntil([&] { return provider->InterstitialIsReady(); }, 200));
  sdk->ScriptShows(engine::MediationAdUnit::Interstitial, {engine::ScriptedShow::Fail});
  Jump(40);
  bool closed = false;
  EXPECT_TRUE(ads->TryShowInterstitial(IntersitialLocation::GameEnd, [&] { closed = true; }));
  world->Frame();
  EXPECT_TRUE(closed);
  EXPECT_EQ(adEvents, (std::vector<std::string>{"closed"}));
}

TEST_F(MediationTest, ClosingAnInterstitialLoadsTheNextBeforeTheCallerHearsOfIt) {
  ASSERT_TRUE(world->RunUntil([&] { return provider->InterstitialIsReady(); }, 200));
  Jump(40);
  int loadsAtClose = -1;
  EXPECT_TRUE(ads->TryShowInterstitial(IntersitialLocation::GameEnd,
                                       [&] { loadsAtClose = sdk->CallCount("LoadInterstitial"); }));
  int loadsBefore = sdk->CallCount("LoadInterstitial");
  RunSeconds(5.1);
  EXPECT_EQ(loadsAtClose, loadsBefore + 1);
  EXPECT_EQ(adEvents, (std::vector<std::string>{"start", "closed"}));
  auto ids = AdEventIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), "ads_close:i"), ids.end());
}

TEST_F(MediationTest, FailedInterstitialLoadHoldsTheNextForTwentySeconds) {
  // The start-up load fails.
  sdk = std::make_shared<engine::FakeMediationSdk>(engine::MediationSettings{1.0f, 0.0f}, presenter);
  engine::Sdks::SetMediation(sdk);
  MakeWorld();
  MakeHub();
  ads = engine::GameObject::Create("App")->AddComponent<Ads>();
  ads->Initialize({}, {}, {});
  Jump(1.0);
  world->Frame();
  ASSERT_EQ(sdk->CallCount("LoadInterstitial"), 1);
  RunSeconds(19);  // Cache() every frame from Update
  EXPECT_EQ(sdk->CallCount("LoadInterstitial"), 1);
  RunSeconds(1.5);
  EXPECT_EQ(sdk->CallCount("LoadInterstitial"), 2);
}

TEST_F(MediationTest, OfflineNothingIsLoaded) {
  OVFramework::Services::ServicePlatform::SetReachability([] { return false; });
  int loads = sdk->CallCount("LoadInterstitial") + sdk->CallCount("LoadBanner");
  RunSeconds(30);
  EXPECT_EQ(sdk->CallCount("LoadInterstitial") + sdk->CallCount("LoadBanner"), loads);
}

TEST_F(MediationTest, RectangleAskedAtTheCentreShowsWhereItWasLoaded) {
  ASSERT_TRUE(world->RunUntil([&] { return ads->RectangleBannerReady(); }, 200));
  EXPECT_FALSE(sdk->BannerVisible());  // hidden at once when loaded
  ads->TryShowRectangleBanner(BannerPosition::Center);
  EXPECT_TRUE(sdk->BannerVisible());
  EXPECT_TRUE(provider->IsBannerShowing());
  EXPECT_EQ(sdk->CallCount("LoadBanner(Rectangle,Top)"), 1);
  ads->HideRectangleBanner();
  EXPECT_FALSE(sdk->BannerVisible());
}

}  // namespace
