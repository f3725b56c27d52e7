#include "game/services/Ads/AppOpenAdManager.h"

#include "engine/sdk/FakeAppOpenAdSdk.h"
#include "tests/game/services/ServicesTestSupport.h"

using namespace servicestest;

namespace {

class AppOpenAdsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    presenter = std::make_shared<engine::HeadlessAdPresenter>();
    sdk = std::make_shared<engine::FakeAppOpenAdSdk>(engine::AppOpenAdSettings{}, presenter);
    engine::Sdks::SetAppOpenAds(sdk);
    MakeWorld();
    MakeHub();
  }
  AppOpenAdManager* Start(std::vector<std::string> units) {
    auto* object = engine::GameObject::Create("AppOpenAdManager");
    object->SetActive(false);
    manager = object->AddComponent<AppOpenAdManager>();
    manager->ad_unit_ids = std::move(units);
    object->SetActive(true);
    world->Frame();
    return manager;
  }
  int OpenAdViews() const { return recorder->Count("open_ad_view"); }

  std::shared_ptr<engine::HeadlessAdPresenter> presenter;
  std::shared_ptr<engine::FakeAppOpenAdSdk> sdk;
  AppOpenAdManager* manager = nullptr;
};

TEST_F(AppOpenAdsTest, TheFirstAvailableUnitShowsAndReportsItsLayer) {
  sdk->ScriptLoads("u0", {false, false, false});
  Start({"u0", "u1"});
  EXPECT_TRUE(Logged("Load ad from start."));
  RunSeconds(1.2);
  EXPECT_TRUE(Logged("Failed to load the ad t0.(resoan:No fill.)"));
  EXPECT_TRUE(Logged("Open ad t1 loaded!"));
  AppOpenAdManager::ShowAd(AppOpenAdManager::Location::Pause);
  world->Frame();
  EXPECT_TRUE(AppOpenAdManager::IsAdShowing());
  ASSERT_EQ(OpenAdViews(), 1);
  EXPECT_EQ(recorder->events.back().Text("localtion"), "Pause");
  EXPECT_EQ(recorder->events.back().Text("layer"), "1");
  EXPECT_TRUE(std::holds_alternative<int>((*recorder->events.back().parameters)[1].second));
  EXPECT_FALSE(AppOpenAdManager::SplashAdShown());
  RunSeconds(5.1);
  EXPECT_FALSE(AppOpenAdManager::IsAdShowing());
  EXPECT_EQ(sdk->LoadCount("u1"), 2);  // a new load at once after the dismissal
}

TEST_F(AppOpenAdsTest, AnEmptyEntryKeepsItsPlaceAndMakesNoInstance) {
  Start({"", "u1"});
  ASSERT_EQ(manager->Instances().size(), 1u);
  EXPECT_EQ(manager->Instances()[0]->Layer(), 1);
}

TEST_F(AppOpenAdsTest, SplashShowMarksTheRunAndAtMostOneAdShowsPerCall) {
  Start({"u0", "u1"});
  RunSeconds(1.2);
  AppOpenAdManager::ShowAd(AppOpenAdManager::Location::Splash);
  EXPECT_TRUE(AppOpenAdManager::SplashAdShown());
  EXPECT_EQ(sdk->ShowCount(), 1);
}

TEST_F(AppOpenAdsTest, AnAdOlderThanFourHoursIsNotShownAndIsReplaced) {
  Start({"u0"});
  RunSeconds(1.2);
  AdvanceUtc(4 * 3600 + 1);
  AppOpenAdManager::ShowAd(AppOpenAdManager::Location::Pause);
  EXPECT_EQ(sdk->ShowCount(), 0);
  RunSeconds(2.5);  // the 1 s routine asks for a new one
  EXPECT_EQ(sdk->LoadCount("u0"), 2);
  AppOpenAdManager::ShowAd(AppOpenAdManager::Location::Pause);
  EXPECT_EQ(sdk->ShowCount(), 1);
}

TEST_F(AppOpenAdsTest, ReturningAfterFortyFiveSecondsShowsAnAd) {
  Start({"u0"});
  RunSeconds(1.2);
  world->SendApplicationPause(true);
  AdvanceUtc(44);
  world->SendApplicationPause(false);
  EXPECT_EQ(sdk->ShowCount(), 0);
  world->SendApplicationPause(true);
  AdvanceUtc(45);
  world->SendApplicationPause(false);
  EXPECT_EQ(sdk->ShowCount(), 1);
}

TEST_F(AppOpenAdsTest, AFailedPresentationEndsTheShowingStateAndReloads) {
  Start({"u0"});
  RunSeconds(1.2);
  sdk->ScriptPresentFailures(1);
  AppOpenAdManager::ShowAd(AppOpenAdManager::Location::Splash);
  world->Frame();
  EXPECT_FALSE(AppOpenAdManager::IsAdShowing());
  EXPECT_EQ(OpenAdViews(), 0);
  EXPECT_EQ(sdk->LoadCount("u0"), 2);
}

TEST_F(AppOpenAdsTest, FailedLoadsBackOff) {
  sdk->ScriptLoads("u0", std::vector<bool>(20, false));
  Start({"u0"});
  RunSeconds(1.2);
  EXPECT_EQ(sdk->LoadCount("u0"), 1);
  RunSeconds(4);  // within the 5 s hold
  EXPECT_EQ(sdk->LoadCount("u0"), 1);
  RunSeconds(2);
  EXPECT_EQ(sdk->LoadCount("u0"), 2);
}

TEST_F(AppOpenAdsTest, AdsFreeDevicesGetNothing) {
  engine::KeyValueStore::Default().SetInt("ads_free", 1);
  Start({"u0"});
  RunSeconds(2);
  AppOpenAdManager::ShowAd(AppOpenAdManager::Location::Splash);
  EXPECT_FALSE(sdk->Initialized());
  EXPECT_EQ(sdk->LoadCount("u0"), 0);
  EXPECT_TRUE(manager->Instances().empty());
}

}  // namespace
