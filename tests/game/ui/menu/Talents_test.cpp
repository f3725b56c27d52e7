/*
 * Drives the talents window through a started menu and checks that a purchase and its roulette
 * agree with the talent model. The model settles which talent rises when the purchase is made and
 * holds it as the pending reveal; the window only plays towards that talent and then announces it.
 * Both tests take a snapshot of the levels before buying and measure the result against it.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/model/TalenetManager.h"
#include "game/ui/menu/UITalentsWindow.h"
#include "tests/game/ui/menu/MenuRun.h"

namespace {

using namespace menu_test;
using namespace OVFramework::Framework::Talents;
using OVFramework::Framework::App;

// Keyed by talent pointer, so two snapshots can be compared whole or talent by talent.
std::map<TalentData*, int> Levels() {
  std::map<TalentData*, int> out;
  for (TalentData* t : App::Talents()->AllTalents()) out[t] = t->CurrentLevel();
  return out;
}

TEST(TalentsTest, TheRoulettePaysExactlyWhatTheModelPicked) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/TalentsBig")));
  ASSERT_TRUE(m.ui.IsVisible(m.Window("TalentsWindow")));
  auto* window = m.ui.Get<UITalentsWindow>(m.Window("TalentsWindow"));
  ASSERT_NE(window, nullptr);
  ::TalenetManager* talents = App::Talents();
  talents->StoreItemPack()->SetUpgradedTimes(2);  // past the free first upgrade
  int price = *talents->StoreItemPack()->SoftCurrencyCost();
  ASSERT_GT(price, 0);
  m.Frames(2);

  // Too little: the shortfall popup, no roulette, nothing changes.
  m.User()->SetSoftCurrency(price - 1);
  auto before = Levels();
  ASSERT_TRUE(m.Tap(m.Window("TalentsWindow/Upgrade/Soft")));
  EXPECT_TRUE(m.ui.IsVisible(m.Popup("NotEnoughPopup")));
  EXPECT_FALSE(window->RouletteRunning());
  EXPECT_EQ(Levels(), before);
  m.ui.Back();
  m.Frames(20);

  // Enough: the model raises one talent at the purchase; taps during the roulette buy nothing more;
  // the roulette lands on that talent and announces it without raising it again.
  m.User()->SetSoftCurrency(price * 3);
  ASSERT_TRUE(m.ui.Click(m.Window("TalentsWindow/Upgrade/Soft")));
  m.Frames(2);
  EXPECT_TRUE(window->RouletteRunning());
  TalentData* picked = talents->PendingReveal();
  ASSERT_NE(picked, nullptr);
  int balance = m.User()->SoftCurrency();
  EXPECT_EQ(balance, price * 2);
  // One price has gone from three, so two are left: this press could be paid for, and an unchanged
  // balance means the running roulette blocked it.
  m.ui.Click(m.Window("TalentsWindow/Upgrade/Soft"));
  EXPECT_EQ(m.User()->SoftCurrency(), balance);
  EXPECT_TRUE(m.run.FramesUntil([&] { return !window->RouletteRunning(); }));
  m.Frames(20);
  auto after = Levels();
  for (auto& [talent, level] : after)
    EXPECT_EQ(level, before[talent] + (talent == picked ? 1 : 0)) << talent->Name();
  auto* popup = m.ui.Get<UITalentUpgradedPopup>(m.Popup("TalentUpgradedPopup"));
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(m.ui.IsVisible(m.Popup("TalentUpgradedPopup")));
  EXPECT_EQ(popup->Talent(), picked);
  EXPECT_EQ(talents->PendingReveal(), nullptr);

  engine::CapturedFrame frame;
  m.Capture(frame, "talents");
}

TEST(TalentsTest, LeavingDuringTheRouletteKeepsTheUpgrade) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/TalentsBig")));
  ::TalenetManager* talents = App::Talents();
  // The balance is exactly the cost, the least that must still buy.
  m.User()->SetSoftCurrency(*talents->StoreItemPack()->SoftCurrencyCost());
  auto before = Levels();
  ASSERT_TRUE(m.Tap(m.Window("TalentsWindow/Upgrade/Soft")));
  TalentData* picked = talents->PendingReveal();
  ASSERT_NE(picked, nullptr);
  m.ui.Back();  // leave at once
  m.Frames(40);
  EXPECT_FALSE(m.ui.IsVisible(m.Window("TalentsWindow")));
  EXPECT_EQ(talents->PendingReveal(), nullptr);
  // The level rose with the purchase, so closing the window drops only the reveal and the player
  // keeps what was paid for.
  EXPECT_EQ(picked->CurrentLevel(), before[picked] + 1);
}

}  // namespace
