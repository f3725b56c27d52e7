/*
 * Tests the presenter that draws ads inside the game window and leaves closing them to the player.
 * The fixture connects it to the scripted SDK and uses a UI driver to read texts and click as a
 * player would. SDK events are collected as lines, so a test can check both what is on screen and
 * what the game is told. Rewarded videos can be closed at any time, interstitials only after their
 * countdown.
 */
#include "engine/sdk/WindowAdPresenter.h"

#include <string>
#include <vector>

#include "engine/sdk/FakeMediationSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiTestDriver.h"
#include "tests/engine/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

class WindowAdPresenterTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    RegisterUiTypes();
    presenter = std::make_shared<WindowAdPresenter>();
    sdk = std::make_unique<FakeMediationSdk>(MediationSettings{}, presenter);
    driver = std::make_unique<UiTestDriver>(*world);
    subs += sdk->RewardedVideoRewarded.Subscribe([this] { lines.push_back("rewarded"); });
    subs += sdk->RewardedVideoClosed.Subscribe([this] { lines.push_back("closed"); });
    subs += sdk->InterstitialOpened.Subscribe([this] { lines.push_back("opened"); });
    subs += sdk->InterstitialClosed.Subscribe([this] { lines.push_back("closed"); });
    sdk->Init("5c3e91fa", {MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial});
    RunSeconds(1.1);
  }
  // The driver refers to the world and the subscriptions to the SDK, so both go before the objects
  // they use.
  void TearDown() override {
    subs.Clear();
    driver.reset();
    sdk.reset();
    SdkTest::TearDown();
  }
  bool CloseVisible() const { return driver->IsVisible(AdPlaceholder::kClosePath); }

  std::shared_ptr<WindowAdPresenter> presenter;
  std::unique_ptr<FakeMediationSdk> sdk;
  std::unique_ptr<UiTestDriver> driver;
  std::vector<std::string> lines;
  SubscriptionSet subs;
};

TEST_F(WindowAdPresenterTest, RewardedVideoStaysUntilClosedAndPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    double watchSeconds;
    std::vector<std::string> expected;
  };
  // The ad lasts 5 s: 2 s is too short for a reward, 5.2 s is just enough, and 30 s shows that it
  // doesn't close by itself. Even an earned reward is reported only after the click on close.
  const std::vector<Case> cases = {
      {2.0, {"closed"}}, {5.2, {"rewarded", "closed"}}, {30.0, {"rewarded", "closed"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.watchSeconds);
    lines.clear();
    ASSERT_TRUE(sdk->IsRewardedVideoAvailable());
    sdk->ShowRewardedVideo();
    world->Frame();
    ASSERT_TRUE(presenter->IsPresenting());
    EXPECT_EQ(driver->TextOf(AdPlaceholder::kCaptionPath), "Rewarded video");
    EXPECT_TRUE(CloseVisible());  // a video may be left at any time
    RunSeconds(c.watchSeconds);
    EXPECT_TRUE(presenter->IsPresenting()) << "the player closes the ad, not the clock";
    EXPECT_TRUE(lines.empty());
    ASSERT_TRUE(driver->Click(AdPlaceholder::kClosePath));
    RunSeconds(0.1);
    EXPECT_FALSE(presenter->IsPresenting());
    EXPECT_FALSE(driver->Find(AdPlaceholder::kRootName));
    EXPECT_EQ(lines, c.expected);
    // Without this wait the availability check at the top of the next case would fail.
    RunSeconds(1.1);  // the next video loads
  }
}

TEST_F(WindowAdPresenterTest, InterstitialCountsDownBeforeItCanBeClosedAndCoversTheGame) {
  // A game button under the ad must not take the taps meant for the ad.
  auto* gameCanvas = GameObject::Create("Game");
  gameCanvas->AddComponent<RectTransform>();
  gameCanvas->AddComponent<Canvas>();
  auto* play = GameObject::Create("Play");
  play->transform().SetParent(&gameCanvas->transform(), false);
  auto* rt = play->AddComponent<RectTransform>();
  // Anchors from corner to corner with no extra size stretch the button over the whole canvas, so
  // a tap that got through the ad would hit it wherever it landed.
  rt->SetAnchorsAndPivot({0, 0}, {1, 1}, {0.5f, 0.5f});
  rt->SetSizeDelta({0, 0});
  auto* button = play->AddComponent<Button>();
  button->SetTargetGraphic(play->AddComponent<Image>());
  int gameClicks = 0;
  subs += button->onClick.Subscribe([&] { ++gameClicks; });

  sdk->LoadInterstitial();
  RunSeconds(1.1);
  ASSERT_TRUE(sdk->IsInterstitialReady());
  sdk->ShowInterstitial();
  world->Frame();
  ASSERT_TRUE(presenter->IsPresenting());
  EXPECT_EQ(driver->TextOf(AdPlaceholder::kCountdownPath), "Ends in 5 s");
  EXPECT_FALSE(CloseVisible());
  driver->Click(AdPlaceholder::kCaptionPath);
  EXPECT_EQ(gameClicks, 0);

  // A second ad while this one is up is refused at once.
  bool secondWatched = true;
  presenter->Present({"Other", 1, true}, [&](bool watched) { secondWatched = watched; });
  world->Frame();
  EXPECT_FALSE(secondWatched);

  // A little over 2 s have now passed. Just under 3 s remain and are shown as 3, so the countdown
  // rounds up.
  RunSeconds(2.0);
  EXPECT_EQ(driver->TextOf(AdPlaceholder::kCountdownPath), "Ends in 3 s");
  EXPECT_FALSE(CloseVisible());
  RunSeconds(3.1);
  EXPECT_EQ(driver->TextOf(AdPlaceholder::kCountdownPath), "Ad complete");
  ASSERT_TRUE(CloseVisible());
  // The ad has run its full time, yet no close is reported until the player clicks.
  EXPECT_EQ(lines, (std::vector<std::string>{"opened"}));
  ASSERT_TRUE(driver->Click(AdPlaceholder::kClosePath));
  RunSeconds(0.1);
  EXPECT_EQ(lines, (std::vector<std::string>{"opened", "closed"}));
  EXPECT_EQ(gameClicks, 0);
  // The same button takes a click once the ad is gone, which proves that the ad had been blocking
  // it and not a faulty setup.
  EXPECT_TRUE(driver->Click("Game/Play"));
  EXPECT_EQ(gameClicks, 1);
}

}  // namespace
