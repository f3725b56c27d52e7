/*
 * Drives the video gift popup against the headless ad presenter: the gift is shown, Watch is
 * tapped, and the test itself decides how the video ends. CloseNow(true) stands for a watched
 * video and CloseNow(false) for one closed early, and the item's amount is then compared with the
 * one saved at set-up. Frames run between the steps because the popup, the ad and the reward move
 * on over frames.
 */
#include <gtest/gtest.h>

#include "engine/sdk/AdPresenter.h"
#include "engine/sdk/Sdks.h"
#include "game/model/Inventory.h"
#include "game/model/PowerupData.h"
#include "game/ui/menu/UIOfferPopups.h"
#include "tests/game/ui/menu/MenuRun.h"

namespace {

using namespace menu_test;
using OVFramework::Framework::App;
using OVFramework::Framework::Store::Offer::UIVideoBonusPopup;
using OVFramework::Framework::Store::Offer::VideoGift;

class VideoOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.Start()) << m.errors;
    presenter = dynamic_cast<engine::HeadlessAdPresenter*>(engine::Sdks::AdPresenter().get());
    ASSERT_NE(presenter, nullptr);
    presenter->SetSecondsOverride(60);  // the test closes it
    popup = m.ui.Get<UIVideoBonusPopup>(m.Popup("VideoBonusPopup"));
    ASSERT_NE(popup, nullptr);
    auto powerups = App::Inventory()->OfType<OVFramework::Framework::Powerup::PowerupData>();
    ASSERT_FALSE(powerups.empty());
    item = powerups.front();
    // Saved before any gift, so the tests check the change, one more or none, and not a fixed
    // amount.
    start = item->Amount();
  }
  void TearDown() override {
    if (presenter) presenter->SetSecondsOverride(std::nullopt);  // the stand-in outlives the run
  }
  void ShowGift() {
    popup->Show(VideoGift{item, 1}, {});
    m.Frames(20);
    // An ASSERT in a helper leaves only the helper, so the calling test goes on after a failure
    // here.
    ASSERT_TRUE(m.ui.IsVisible(m.Popup("VideoBonusPopup/Panel/Watch")));
  }
  void TapWatch() {
    m.ui.Click(m.Popup("VideoBonusPopup/Panel/Watch"));
    m.Frames(3);
  }
  MenuRun m;
  engine::HeadlessAdPresenter* presenter = nullptr;
  UIVideoBonusPopup* popup = nullptr;
  OVFramework::Framework::Data::ItemData* item = nullptr;
  int start = 0;
};

TEST_F(VideoOfferTest, AWatchedVideoPaysOnceHoweverOftenWatchIsTapped) {
  ShowGift();
  // The presenter outlives a run and so may its count, which is why the test compares a difference
  // and not a total.
  int shown = presenter->PresentedCount();
  TapWatch();
  TapWatch();  // still pending: no second video
  EXPECT_EQ(presenter->PresentedCount(), shown + 1);
  EXPECT_TRUE(popup->VideoPending());
  presenter->CloseNow(true);
  m.Frames(40);
  EXPECT_EQ(item->Amount(), start + 1);
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("VideoBonusPopup")));
  EXPECT_EQ(popup->Flying(), 0);
}

TEST_F(VideoOfferTest, TheGiftsIconFliesFromThePopupsIcon) {
  ShowGift();
  engine::GameObject* icon = m.ui.Find(m.Popup("VideoBonusPopup/Panel/Icon"));
  ASSERT_NE(icon, nullptr);
  const engine::Vector3 from = icon->transform().Position();
  TapWatch();
  presenter->CloseNow(true);
  // Stops at the first frame with an icon in flight, so the copy is measured before it gets far
  // from its start; the limit of 120 frames keeps a missing reward from looping forever.
  for (int i = 0; i < 120 && popup->Flying() == 0; ++i) m.Frames(1);  // the reward comes a moment later
  engine::GameObject* flying = m.ui.Find(m.Popup("Icon(Clone)"));
  ASSERT_NE(flying, nullptr) << popup->Flying();
  EXPECT_LT((flying->transform().Position() - from).Magnitude(), 1.0f);
}

TEST_F(VideoOfferTest, AVideoClosedEarlyPaysNothing) {
  ShowGift();
  TapWatch();
  presenter->CloseNow(false);
  m.Frames(90);  // past the network's one-second wait for a late reward
  EXPECT_EQ(item->Amount(), start);
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("VideoBonusPopup")));
}

}  // namespace
