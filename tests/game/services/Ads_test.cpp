/*
 * Runs the ad manager against two fake providers and checks which one it asks, in what order, and
 * which events and analytics follow. The fixture's Start stores a config, creates the component
 * and gives it delegates that read the fixture's own fields, so a test can change the level or the
 * paying state later. A test then sets readiness flags on the fakes, moves time with Jump and
 * compares the recorded calls, the ad events and the logged analytics. Callbacks passed to a fake
 * are kept until the test runs them, so an ad opens or ends only when the test says so.
 */
#include "game/services/Ads/Ads.h"

#include "game/services/Ads/AdsAnalytics.h"
#include "game/services/Ads/MediationProvider.h"
#include "game/services/Ads/ProviderRegistry.h"
#include "tests/game/services/ServicesTestSupport.h"

using namespace OVFramework::Services::Ads;
using namespace servicestest;

namespace {

// A provider of every format whose readiness the test sets; it records what the manager asks.
class FakeProvider : public IProvider,
                     public detail::VideoSlots,
                     public detail::InterstitialSlots,
                     public detail::RectangleSlots {
 public:
  // The id is what the provider lists in the config are matched against, unlike the registration
  // name such as "Test.A".
  explicit FakeProvider(std::string id) : id(std::move(id)) {}
  std::string Id() const override { return id; }
  void Initialize(Ads&) override { ++initializations; }
  void OnApplicationPause(bool pause) override { calls.push_back(pause ? "pause" : "resume"); }
  void Update() override { ++updates; }

  // The callback is stored and not run, which leaves the video playing until the test calls
  // videoCallback with the outcome.
  void Show(const std::string& placement, std::function<void(bool)> completed) override {
    calls.push_back("video.show:" + placement);
    videoCallback = std::move(completed);
  }
  void VideoCache() override { calls.push_back("video.cache"); }
  bool VideoIsReady() override { return videoReady; }

  // This form takes no callbacks, so an interstitial shown through it leaves the stored ones as
  // they were.
  void Show(const std::string& placement) override { calls.push_back("is.show:" + placement); }
  void Show(const std::string& placement, std::function<void()> opened,
            std::function<void()> closed) override {
    calls.push_back("is.show:" + placement);
    openedCallback = std::move(opened);
    closedCallback = std::move(closed);
  }
  void InterstitialCache() override { calls.push_back("is.cache"); }
  bool InterstitialIsReady() override { return interstitialReady; }

  using detail::RectangleSlots::Show;
  void BannerCache() override { calls.push_back("rect.cache"); }
  bool BannerIsReady() override { return rectReady; }
  // The position becomes part of the recorded text, so a test can tell a banner at the top from
  // one in the centre.
  void BannerShow(BannerPosition p) override { calls.push_back("rect.show:" + std::string(ToString(p))); }
  void BannerHide() override { calls.push_back("rect.hide"); }

  // The whole text must match, placement included: "is.show:GameEnd" is not counted as "is.show".
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  std::string id;
  // Nothing is ready until a test says so, which makes "no fill" the starting state of each fake.
  bool videoReady = false, interstitialReady = false, rectReady = false;
  int initializations = 0, updates = 0;
  // One list serves the three formats, so the order of calls across formats is kept and the prefix
  // tells them apart.
  std::vector<std::string> calls;
  std::function<void(bool)> videoCallback;
  std::function<void()> openedCallback, closedCallback;
};

// Both fakes are listed for every format, "a" before "b"; rules otherwise at their defaults.
const char* kTwoProviders = R"({"regProviders": ["Test.A", "Test.B"],
  "providers": {"videos": ["a", "b"], "interstitials": ["a", "b"], "rectangleBanners": ["a", "b"], "banners": []}})";

class AdsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    MakeWorld();
    MakeHub();
    // The factory reads the member when it is called, not when it is registered. A test that
    // replaces a or b must therefore do so before Start, or the manager gets the old fake.
    ProviderRegistry::Register("Test.A", [this] { return a; });
    ProviderRegistry::Register("Test.B", [this] { return b; });
  }
  // The defaults describe a player who may see interstitials: level 7, not paying, not in the
  // first session. The config has to be in place before Initialize, which registers the providers
  // from it.
  Ads& Start(const std::string& config = kTwoProviders, int level = 7, bool paying = false,
             bool first = false) {
    UseConfig({{"OVAds", config}});
    this->level = level;
    this->paying = paying;
    this->first = first;
    ads = engine::GameObject::Create("App")->AddComponent<Ads>();
    // The lambdas return the members and not the parameters of the same name, so later changes to
    // the fixture reach the manager.
    ads->Initialize([this] { return this->paying; }, [this] { return this->first; },
                    [this] { return this->level; });
    subs += ads->OnVideoStart.Subscribe([this] { adEvents.push_back("start"); });
    subs += ads->OnVideoClosed.Subscribe([this] { adEvents.push_back("closed"); });
    return *ads;
  }
  // Real time moves with the stepped clock: jump `seconds` in one frame.
  void Jump(double seconds) {
    // The clock moves first and a single frame follows, so the manager sees the whole jump at once
    // and not in small steps.
    world->Stepped()->Advance(engine::SecondsToTicks(seconds));
    world->Frame();
  }

  std::shared_ptr<FakeProvider> a = std::make_shared<FakeProvider>("a");
  std::shared_ptr<FakeProvider> b = std::make_shared<FakeProvider>("b");
  Ads* ads = nullptr;
  int level = 7;
  bool paying = false, first = false;
  std::vector<std::string> adEvents;
  // Declared last and so destroyed first, which ends the subscriptions while adEvents still
  // exists.
  engine::SubscriptionSet subs;
};

// Registration follows regProviders, while each format is sorted by its own list: "Test.B"
// registers first, yet a leads the videos. An unknown name is logged and skipped without stopping
// the names after it.
TEST_F(AdsTest, ProvidersRegisterByNameOnceAndInitialiseOnceInPriorityOrder) {
  ProviderRegistry::Register("Test.Unlisted", [] { return std::make_shared<FakeProvider>("unlisted"); });
  Start(R"({"regProviders": ["Test.B", "No.Such.Type", "Test.A", "Test.B", "Test.Unlisted"],
    "providers": {"videos": ["a", "b"], "interstitials": ["b"], "rectangleBanners": [], "banners": []}})");
  EXPECT_TRUE(Logged("Fail to initial ads provider:No.Such.Type with message:"));
  EXPECT_TRUE(Logged("InitializeInstanceProviders"));
  ASSERT_EQ(ads->Providers().size(), 3u);  // the second "Test.B" has a known id
  EXPECT_EQ(a->initializations, 1);
  EXPECT_EQ(b->initializations, 1);
  ASSERT_EQ(ads->Videos().size(), 2u);
  // A provider has several base classes, so its address is compared as the IVideo part that the
  // list holds.
  EXPECT_EQ(ads->Videos()[0].get(), static_cast<IVideo*>(a.get()));  // sorted by the video list
  EXPECT_EQ(ads->Interstitials().size(), 1u);
  // A provider listed for no format is registered but never initialised.
  auto unlisted = std::dynamic_pointer_cast<FakeProvider>(ads->Providers()[2]);
  // The providers are kept in registration order b, a, unlisted, which puts this one at index 2.
  EXPECT_EQ(unlisted->initializations, 0);
  world->Frame();
  EXPECT_GE(a->updates, 1);
  world->SendApplicationPause(true);
  EXPECT_EQ(a->calls.back(), "pause");
}

TEST_F(AdsTest, NothingRegistersWhileAdsAreOff) {
  Start(R"({"enable": false, "regProviders": ["Test.A"], "providers": {"videos": ["a"]}})");
  EXPECT_TRUE(ads->Providers().empty());
  EXPECT_FALSE(ads->CanShowInterstitial());
  EXPECT_FALSE(ads->CanShowIncentivizedVideo());
}

// The level limit lies between 6 and 7, and the first session is allowed unless the config forbids
// it. The keys are spelled the way the config reader accepts them.
TEST_F(AdsTest, InterstitialRulesForNonPayingPlayers) {
  struct Case {
    int level;
    bool first;
    std::string config;
    bool expected;
  };
  const std::vector<Case> cases = {
      {6, false, kTwoProviders, false},
      {7, false, kTwoProviders, true},
      {7, true, kTwoProviders, true},
      {7, true,
       R"({"intersitialsAllowFirstSession": false, "regProviders": ["Test.A"], "providers": {"interstitials": ["a"]}})",
       false},
      {9, false,
       R"({"intersitialsEnable": false, "regProviders": ["Test.A"], "providers": {"interstitials": ["a"]}})",
       false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + c.config);
    MakeWorld();
    Start(c.config, c.level, false, c.first);
    // No fake is ready here, yet the expected answer can be true: this call judges the rules alone
    // and not whether an ad is available.
    EXPECT_EQ(ads->CanShowInterstitial(), c.expected);
  }
}

// The interval is 30 seconds and counts from the moment an ad is shown, not from its end. Shown at
// 5 s, it still blocks at 34.9 s and no longer at 35.1 s. The video at 35.1 s restarts the wait,
// so 45.1 s is refused again.
TEST_F(AdsTest, NextInterstitialWaitsForTheIntervalAfterAnyFullScreenAd) {
  Start();
  Jump(5);  // at 0 s a shown ad would read as "nothing shown yet"
  a->interstitialReady = true;
  EXPECT_TRUE(ads->TryShowInterstitial(IntersitialLocation::GameEnd));
  Jump(29.9);
  EXPECT_FALSE(ads->CanShowInterstitial());
  Jump(0.2);
  EXPECT_TRUE(ads->CanShowInterstitial());
  // A video moves the same time.
  a->videoReady = true;
  ads->ShowIncentivizedVideo(VideoLocation::Home, {});
  Jump(10);
  EXPECT_FALSE(ads->CanShowInterstitial());
}

// No ad has been shown, so the interval cannot be what refuses here. The skip made at 100 s holds
// until 110 s, and the check at 110.1 s passes.
TEST_F(AdsTest, SkipInterstitialRefusesUntilItsTimeEvenPastTheInterval) {
  Start();
  Jump(100);
  ads->SkipInterstitial(10);
  EXPECT_FALSE(ads->CanShowInterstitial());
  EXPECT_TRUE(Logged("skiping"));
  EXPECT_FALSE(ads->TimeCanShowInterstitial());
  Jump(10.1);
  EXPECT_TRUE(ads->TimeCanShowInterstitial());
  EXPECT_TRUE(ads->CanShowInterstitial());
}

TEST_F(AdsTest, PayingPlayers) {
  Start(kTwoProviders, 7, true);
  EXPECT_FALSE(ads->CanShowInterstitial());
  EXPECT_TRUE(Logged("6.1"));
  EXPECT_TRUE(ads->Interstitials().empty());  // not joined while the rule refuses paying players

  MakeWorld();
  // Without this, lines logged by the first half could satisfy the check for the second.
  log->Clear();
  Start(
      R"({"intersitialsShowForPayingUser": true, "regProviders": ["Test.A"], "providers": {"interstitials": ["a"]}})",
      7, true);
  // Even the first one waits for now - (-1) >= the interval.
  EXPECT_FALSE(ads->CanShowInterstitial());
  EXPECT_TRUE(Logged("6.2"));
  // Time now stands at 29.1 s, so 29.1 - (-1) = 30.1 reaches the interval. Non-paying players have
  // no such wait before their first interstitial.
  Jump(29.1);
  EXPECT_TRUE(ads->CanShowInterstitial());
}

// The manager walks the providers in priority order, asks each one that is not ready to cache, and
// stops at the first that is ready. Opening and closing an interstitial raise the same two events
// as a video, and closing also runs the caller's callback.
TEST_F(AdsTest, InterstitialWalkCachesUntilTheFirstReadyAndLogsTheEvents) {
  Start();
  b->interstitialReady = true;
  bool closed = false;
  EXPECT_TRUE(ads->TryShowInterstitial(IntersitialLocation::DailyBonus, [&] { closed = true; }));
  EXPECT_EQ(a->calls, (std::vector<std::string>{"is.cache"}));
  EXPECT_EQ(b->Count("is.show:DailyBonus"), 1);
  ASSERT_EQ(recorder->Ids(), (std::vector<std::string>{"ads_tryshow", "ads_show"}));
  EXPECT_EQ(recorder->events[0].Text("placement"), "DailyBonus");
  EXPECT_EQ(recorder->events[0].Text("type"), "interstitial");
  EXPECT_EQ(recorder->events[1].Text("provider"), "any");
  b->openedCallback();
  b->closedCallback();
  EXPECT_TRUE(closed);
  EXPECT_EQ(adEvents, (std::vector<std::string>{"start", "closed"}));

  // Both ready: only the first is shown, the second is left alone.
  MakeWorld();
  // New fakes start with empty call lists, which the last check of this test relies on.
  a = std::make_shared<FakeProvider>("a");
  b = std::make_shared<FakeProvider>("b");
  Start();
  a->interstitialReady = b->interstitialReady = true;
  EXPECT_TRUE(ads->TryShowInterstitial(IntersitialLocation::GameEnd));
  EXPECT_EQ(a->Count("is.show:GameEnd"), 1);
  EXPECT_TRUE(b->calls.empty());
}

TEST_F(AdsTest, NoReadyInterstitialCachesAllAndLogsNoFill) {
  Start();
  EXPECT_FALSE(ads->TryShowInterstitial(IntersitialLocation::GameEnd));
  // Each provider is asked to cache exactly once per attempt, so that a later attempt may find one
  // ready.
  EXPECT_EQ(a->Count("is.cache"), 1);
  EXPECT_EQ(b->Count("is.cache"), 1);
  ASSERT_EQ(recorder->Ids(), (std::vector<std::string>{"ads_tryshow", "ads_nofill"}));
  EXPECT_EQ(recorder->events[1].Text("placement"), "<absent>");
  // Refused by the rules: tryshow only.
  recorder->events.clear();
  // The delegate reads this member, so the running manager sees level 1 at once and its rules
  // refuse before a missing ad can be reported.
  level = 1;
  EXPECT_FALSE(ads->TryShowInterstitial(IntersitialLocation::GameEnd));
  EXPECT_EQ(recorder->Ids(), (std::vector<std::string>{"ads_tryshow"}));
  EXPECT_TRUE(Logged("Can't show intersitital"));
}

TEST_F(AdsTest, VideoWithoutAReadyProviderCompletesFalseAndRaisesOnlyClosed) {
  Start();
  // An optional tells a callback that never ran from one that ran with false.
  std::optional<bool> result;
  ads->ShowIncentivizedVideo(VideoLocation::LevelEnd, [&](bool ok) { result = ok; });
  EXPECT_EQ(result, false);
  EXPECT_EQ(adEvents, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(ads->CanShowIncentivizedVideo());
  // CanShowIncentivizedVideo may ask for caching as well, so only a lower limit is checked.
  EXPECT_GE(a->Count("video.cache"), 1);
}

TEST_F(AdsTest, VideoShowsOnTheFirstReadyProviderAndReportsItsEnd) {
  Start();
  b->videoReady = true;
  EXPECT_TRUE(ads->CanShowIncentivizedVideo());
  std::optional<bool> result;
  ads->ShowIncentivizedVideo(VideoLocation::WeaponTry, [&](bool ok) { result = ok; });
  EXPECT_EQ(b->Count("video.show:WeaponTry"), 1);
  EXPECT_EQ(adEvents, (std::vector<std::string>{"start"}));
  // This checks that the optional is still empty: the video has started but its outcome is not
  // known. Only the provider's callback completes it and raises the closing event.
  EXPECT_FALSE(result);
  b->videoCallback(true);
  EXPECT_EQ(result, true);
  EXPECT_EQ(adEvents, (std::vector<std::string>{"start", "closed"}));
}

// In the editor a video counts as available with no provider ready. The reward comes before the
// call returns and neither ad event is raised.
TEST_F(AdsTest, EditorSwitchRewardsAtOnceOnlyWhenOn) {
  Start();
  OVFramework::Services::ServicePlatform::SetEditor(true);
  std::optional<bool> result;
  EXPECT_TRUE(ads->CanShowIncentivizedVideo());
  ads->ShowIncentivizedVideo(VideoLocation::Home, [&](bool ok) { result = ok; });
  EXPECT_EQ(result, true);
  EXPECT_TRUE(adEvents.empty());
}

// Start passes all three delegates, so this test initialises the component itself. Level 1 is
// below the limit, which blocks the interstitial although a provider is ready.
TEST_F(AdsTest, AbsentDelegatesCountAsLevelOneAndFalse) {
  UseConfig({{"OVAds", kTwoProviders}});
  ads = engine::GameObject::Create("App")->AddComponent<Ads>();
  ads->Initialize({}, {}, {});
  EXPECT_EQ(ads->CurrentLevelNumber(), 1);
  EXPECT_FALSE(ads->PayingUser());
  EXPECT_FALSE(ads->FirstSession());
  a->interstitialReady = true;
  EXPECT_FALSE(ads->CanShowInterstitial());
}

// Each refusal logs its own step, and the test uses that line to prove which rule refused. Past
// the rules, a rectangle banner follows the same walk as an interstitial: a is asked to cache and
// b, being ready, is shown.
TEST_F(AdsTest, BannerRules) {
  struct Case {
    std::string config;
    bool paying;
    const char* line;
  };
  const std::vector<Case> cases = {
      {R"({"enable": false})", false, "Banner Step 1"},
      {R"({"bannersEnable": false})", false, "Banner Step 2"},
      {R"({"bannersShowForPayingUser": false})", true, "Banner Step 3"},
  };
  for (auto& c : cases) {
    MakeWorld();
    log->Clear();
    Start(c.config, 7, c.paying);
    EXPECT_FALSE(ads->CanShowBanner());
    EXPECT_TRUE(Logged(c.line)) << c.line;
    ads->TryShowRectangleBanner(BannerPosition::Top);
    EXPECT_TRUE(Logged("Can't show banner"));
  }
  MakeWorld();
  a = std::make_shared<FakeProvider>("a");
  b = std::make_shared<FakeProvider>("b");
  Start();
  EXPECT_FALSE(ads->RectangleBannerReady());
  b->rectReady = true;
  EXPECT_TRUE(ads->RectangleBannerReady());
  EXPECT_TRUE(a->calls.empty());  // readiness does not cache
  ads->TryShowRectangleBanner(BannerPosition::Center);
  EXPECT_EQ(a->calls, (std::vector<std::string>{"rect.cache"}));
  EXPECT_EQ(b->calls, (std::vector<std::string>{"rect.show:Center"}));
  ads->HideRectangleBanner();
  // Hiding reaches a as well, although b was the one that showed the banner.
  EXPECT_EQ(a->calls.back(), "rect.hide");
  // No provider offers the bottom banner.
  EXPECT_FALSE(ads->BannerReady());
  // With an empty list of bottom banners, showing and hiding must simply do nothing.
  ads->TryShowBanner(BannerPosition::Bottom);
  ads->HideBanner();
}

// The wait must be longer than 30 seconds, not equal to it: at 29 s the distance from -1 is
// exactly 30 and is refused, at 29.1 s it is 30.1 and passes. After the interstitial at 29.1 s the
// count starts again.
TEST_F(AdsTest, RectangleBetweenScreensOnlyThirtySecondsAfterAFullScreenAd) {
  Start();
  Jump(29);  // nothing shown yet counts from -1 s
  EXPECT_FALSE(ads->CanShowRectBetweenScreenChange());
  Jump(0.1);
  EXPECT_TRUE(ads->CanShowRectBetweenScreenChange());
  a->interstitialReady = true;
  ads->TryShowInterstitial(IntersitialLocation::GameEnd);
  Jump(29.9);
  EXPECT_FALSE(ads->CanShowRectBetweenScreenChange());
  Jump(0.2);
  EXPECT_TRUE(ads->CanShowRectBetweenScreenChange());
}

// Provider names match without regard to case but only as a whole, so "adcolonyx" falls back to
// "any", as does an empty name. The same event can have a different code per format, and values
// outside the enum give "u" instead of failing.
TEST(AdsAnalyticsCodes, ProviderAndEventCodes) {
  using AA = AdsAnalytics;
  const std::vector<std::pair<std::string, std::string>> providers = {
      {"AdMob", "am"}, {"ADMOB", "am"},      {"vungle", "vu"},
      {"", "any"},     {"mediation", "any"}, {"adcolonyx", "any"}};
  for (auto& [name, code] : providers) EXPECT_EQ(AA::ProviderCode(name), code) << name;
  EXPECT_EQ(AA::EventCode(AA::InterstitialEvent::View), "view");
  EXPECT_EQ(AA::EventCode(AA::VideoEvent::View), "cview");
  EXPECT_EQ(AA::EventCode(AA::BannerEvent::View), "cview");
  EXPECT_EQ(AA::EventCode(AA::VideoEvent::Skipped), "u");
  EXPECT_EQ(AA::EventCode(static_cast<AA::InterstitialEvent>(42)), "u");
  EXPECT_EQ(AA::EventCode(static_cast<AA::VideoEvent>(-1)), "u");
}

// An event id is "ads_" followed by the event code, so a skipped video becomes "ads_u". The
// parameters come as provider, type, placement; an empty placement is left out entirely, which
// gives two entries instead of three.
TEST_F(AdsTest, AdEventParametersAreOrderedAndThePlacementOptional) {
  AdsAnalytics::LogAdEvent(AdsAnalytics::VideoEvent::Skipped, "AdMob", "");
  AdsAnalytics::LogAdEvent(AdsAnalytics::BannerEvent::Click, "x", "Top");
  ASSERT_EQ(recorder->events.size(), 2u);
  EXPECT_EQ(recorder->events[0].id, "ads_u");
  // The size is asserted before indexing, since reading past the end of the list would be
  // undefined.
  ASSERT_EQ(recorder->events[0].parameters->size(), 2u);
  EXPECT_EQ((*recorder->events[0].parameters)[0].first, "provider");
  EXPECT_EQ(recorder->events[0].Text("provider"), "am");
  EXPECT_EQ((*recorder->events[0].parameters)[1].first, "type");
  EXPECT_EQ(recorder->events[0].Text("type"), "rewardedVideo");
  ASSERT_EQ(recorder->events[1].parameters->size(), 3u);
  EXPECT_EQ((*recorder->events[1].parameters)[2].first, "placement");
  EXPECT_EQ(recorder->events[1].Text("type"), "banner");
}

}  // namespace
