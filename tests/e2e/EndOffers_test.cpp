// The end screen's offers in the whole game, headless: leaving a won level shows the video gift and,
// from the fifth level on, the rating popup, each waiting for the player before the chain goes on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/FrameCapture.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Objects.h"
#include "engine/sdk/Sdks.h"
#include "engine/ui/UiTestDriver.h"
#include "game/gameplay/level/GameManager.h"
#include "game/model/DailyBonus.h"
#include "game/model/Offers.h"
#include "game/model/ProfileData.h"
#include "game/model/RegionData.h"
#include "game/model/TalenetManager.h"
#include "game/services/Rater/AppRater.h"
#include "game/services/ServicePlatform.h"
#include "game/ui/level/UIEndScreen.h"
#include "game/ui/level/UILoading.h"
#include "game/ui/menu/UIOfferPopups.h"
#include "tests/e2e/E2eApp.h"

namespace e2e {
namespace {

using OVFramework::Framework::Rater::AppRater;

class EndOffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("VARDOSK_TITLE_ID");
    engine::Sdks::ResetAll();  // fresh ad stand-ins: the gift needs a video this run loads
    run = std::make_unique<GameRun>(install);
    ASSERT_GT(run->Start(), 0);
    driver = std::make_unique<engine::UiTestDriver>(*run->world);
    OVFramework::Services::ServicePlatform::SetReachability([] { return true; });
  }
  void TearDown() override {
    OVFramework::Services::ServicePlatform::SetReachability({});
    driver.reset();
    run.reset();
    engine::Sdks::ResetAll();
  }
  // Plays into a level, wins it and waits for the end screen's buttons.
  void WinALevel() {
    // The unlock notices were seen before: the chain's first step passes on.
    App::DailyBonus()->SetUnlockedNotified(true);
    App::Talents()->SetUnlockedNotified(true);
    App::LoadingLevel();
    ASSERT_TRUE(run->FramesUntil([] {
      GameManager* gm = GameManager::Instance();
      return gm && gm->Playing();
    }));
    GameManager* gm = GameManager::Instance();
    for (int i = 0, n = gm->TotalEnemiesCount(); i < n; ++i) gm->OnEnemyDeath(nullptr, false);
    ASSERT_TRUE(run->FramesUntil([this] { return driver->IsVisible("LevelUI/EndScreen/Panel/Buttons"); }));
  }
  bool Visible(const char* path) { return driver->IsVisible(path); }
  // A picture of the screen under $VARDOSK_MENU_SHOTS, for looking at.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("VARDOSK_MENU_SHOTS");
    engine::CapturedFrame frame;
    if (dir && engine::OffscreenRenderingAvailable() && engine::CaptureFrame(*run->world, frame))
      frame.WritePng(std::string(dir) + "/" + name + ".png");
  }
  // The chain's wait before a step plus the popup's entry.
  void Settle() { run->world->RunFrames(60); }

  Installation install;
  std::unique_ptr<GameRun> run;
  std::unique_ptr<engine::UiTestDriver> driver;
};

TEST_F(EndOffersTest, TheGiftWaitsForThePlayerAndNoRatingIsAskedBeforeTheFifthLevel) {
  App::User()->Regions()[0]->SetCurrentLevel(2);  // the gift counts levels after the first
  WinALevel();
  auto* offers = App::Offers();
  ASSERT_NE(offers, nullptr);
  ASSERT_TRUE(offers->VideoBonus().CanShowOffer()) << "the first counted level makes the gift due";
  // A video must have loaded for a gift to be offered.
  ASSERT_TRUE(run->FramesUntil([offers] { return offers->VideoBonus().GetGift().has_value(); }));
  auto* screen = driver->Get<UIEndScreen>("LevelUI/EndScreen");
  EXPECT_TRUE(driver->Click("LevelUI/EndScreen/Panel/Buttons/Home"));
  Settle();
  EXPECT_EQ(screen->ActionIndex(), 1);
  EXPECT_FALSE(Visible("LevelUI/EndScreen/Panel")) << "the panel makes way for the gift";
  ASSERT_TRUE(Visible("LevelUI/VideoBonusPopup/Panel/Watch"));
  Shot("level-gift");
  EXPECT_FALSE(driver->TextOf("LevelUI/VideoBonusPopup/Panel/Count").empty());
  run->world->RunFrames(120);
  EXPECT_EQ(screen->ActionIndex(), 1) << "the chain waits while the gift is open";
  EXPECT_FALSE(offers->VideoBonus().GetGift()) << "shown once";

  EXPECT_TRUE(driver->Click("LevelUI/VideoBonusPopup/Panel/Close"));
  Settle();
  EXPECT_FALSE(Visible("LevelUI/RatePopup")) << "the progress gate is below five";
  ASSERT_TRUE(run->FramesUntil([this] { return run->InMenus(); }));
  EXPECT_EQ(engine::KeyValueStore::Default().GetInt(AppRater::SaveTag::AskedForRating, 0), 0);
}

TEST_F(EndOffersTest, FromTheFifthLevelTheRatingPopupFollowsTheGiftAndCountsItsAsk) {
  App::User()->Regions()[0]->SetCurrentLevel(6);
  ASSERT_GE(App::CurrentLevel(), 5);
  WinALevel();
  ASSERT_TRUE(AppRater::CanAskForRating());
  EXPECT_TRUE(driver->Click("LevelUI/EndScreen/Panel/Buttons/Home"));
  Settle();
  if (Visible("LevelUI/VideoBonusPopup")) {
    EXPECT_TRUE(driver->Click("LevelUI/VideoBonusPopup/Panel/Close"));
    Settle();
  }
  ASSERT_TRUE(Visible("LevelUI/RatePopup/Panel/Rate"));
  run->world->RunFrames(120);
  EXPECT_TRUE(Visible("LevelUI/RatePopup")) << "the chain waits for the answer";
  EXPECT_FALSE(run->InMenus());
  // The wait cover the store's review flow raises stands over the rating popup here too.
  App::ShowLoadingPopup(true);
  run->world->RunFrames(2);
  EXPECT_TRUE(Visible("LevelUI/LoadingPopup/Panel"));
  EXPECT_FALSE(driver->Click("LevelUI/RatePopup/Panel/Rate/Stars/4")) << "the cover takes the tap";
  App::ShowLoadingPopup(false);
  run->world->RunFrames(2);
  EXPECT_FALSE(Visible("LevelUI/LoadingPopup/Panel"));

  EXPECT_TRUE(driver->Click("LevelUI/RatePopup/Panel/Rate/Stars/4"));
  Shot("level-rate");
  EXPECT_TRUE(driver->Click("LevelUI/RatePopup/Panel/Rate/Stars/2"));
  EXPECT_TRUE(driver->Click("LevelUI/RatePopup/Panel/Rate/Rate"));
  Settle();
  ASSERT_TRUE(Visible("LevelUI/RatePopup/Panel/Report"));
  Shot("level-rate-report");
  EXPECT_TRUE(AppRater::HasRated());
  EXPECT_TRUE(driver->Click("LevelUI/RatePopup/Panel/Report/Close"));
  ASSERT_TRUE(run->FramesUntil([this] { return run->InMenus(); }));
  EXPECT_EQ(engine::KeyValueStore::Default().GetInt(AppRater::SaveTag::AskedForRating, 0), 1);
  EXPECT_FALSE(AppRater::CanAskForRating()) << "asked once, rated: never again";
}

}  // namespace
}  // namespace e2e
