/*
 * Drives the menu from the real start-up through its screens and compares what is shown with the
 * profile behind it. Each test builds its own MenuRun, opens a screen by tapping, changes the
 * profile or picks a cell, and then reads both the widgets and the model. Frames have to run
 * between an action and its check, since transitions, fades and redraws take time. Captured frames
 * are for looking at; nothing is asserted about their pixels.
 */
#include <gtest/gtest.h>

#include "engine/base/Format.h"
#include "engine/render/FrameCapture.h"
#include "game/core/App.h"
#include "game/core/AppState.h"
#include "game/model/DailyBonus.h"
#include "game/model/Inventory.h"
#include "game/model/RegionList.h"
#include "game/model/WeaponData.h"
#include "game/ui/menu/UIDailyBonus.h"
#include "game/ui/menu/UIFlashingEffect.h"
#include "game/ui/menu/UIMapScrollView.h"
#include "game/ui/menu/UIStoreItemPack.h"
#include "game/ui/menu/UITeamWindow.h"
#include "game/ui/menu/UIWeaponScrollView.h"
#include "tests/game/ui/menu/MenuRun.h"

namespace {

using namespace menu_test;

TEST(MenuFlowTest, TheHomeScreenShowsTheBalanceUnderTheTopBar) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  EXPECT_TRUE(m.ui.IsVisible(m.Window("HomeWindow")));
  EXPECT_TRUE(m.ui.IsVisible(m.Window("TopBar/Bar/Exit")));
  // Exit and Home are alternatives in the bar: on the home screen there is nowhere to go home to,
  // so Exit stands there.
  EXPECT_FALSE(m.ui.IsVisible(m.Window("TopBar/Bar/Home")));
  EXPECT_EQ(m.ui.TextOf(m.Window("TopBar/Bar/Coins/Amount")), std::to_string(m.User()->SoftCurrency()));

  // Escape on the home screen asks before quitting, and closes that question again.
  m.ui.Back();
  // Frames for the popup's transition; Back itself runs none here, unlike Tap, which adds 20 of
  // its own.
  m.Frames(20);
  EXPECT_TRUE(m.ui.IsVisible(m.Popup("ExitGamePopup/Panel/Quit")));
  m.ui.Back();
  m.Frames(20);
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("ExitGamePopup")));

  // The options screen from the bar, and back.
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Options")));
  EXPECT_EQ(m.Control()->CurrentScreen()->ScreenType(), OVFramework::Framework::UI::UIScreenType::Option);
  EXPECT_TRUE(m.ui.IsVisible(m.Window("OptionWindow")));
  EXPECT_FALSE(m.ui.TextOf(m.Window("OptionWindow/Panel/Music/Text")).empty());
  engine::CapturedFrame frame;
  m.Capture(frame, "options");
  m.ui.Back();
  m.Frames(20);
  EXPECT_TRUE(m.ui.IsVisible(m.Window("HomeWindow")));
}

TEST(MenuFlowTest, TheMapShowsTheWonLevelsAndStartsTheChosenOne) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  RegionList& regions = m.User()->Regions();
  RegionData* first = regions[0];
  // Set before the map opens, so the cards and the level list are first shown with this progress.
  first->SetCurrentLevel(3);  // three levels won
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/Campaign")));
  ASSERT_TRUE(m.ui.IsVisible(m.Window("MapWindow")));
  EXPECT_FALSE(m.ui.IsVisible(m.Window("HomeWindow")));
  auto* strip = m.ui.Get<UIMapScrollView>(m.Window("MapWindow/Strip"));
  ASSERT_NE(strip, nullptr);
  UIMapCell* card = strip->CellOf(first);
  ASSERT_NE(card, nullptr);
  // The bar runs over the steps between levels, not the levels: with 20 levels, 3 won fill 3 / 19,
  // about 0.158.
  EXPECT_NEAR(card->_progressSlider->FillAmount(), 3.0f / (first->TotalLevel() - 1), 1e-5f);

  // A player who has won levels finds the selected region open; tapping its card closes it and
  // tapping again opens it.
  m.Frames(40);
  EXPECT_EQ(strip->CurrentRegion(), first);
  // Click with 40 frames after it rather than Tap, which would leave the strip only 20 to close or
  // open.
  ASSERT_TRUE(m.ui.Click(m.Window("MapWindow/Strip/CardTemplate(Clone)")));
  m.Frames(40);
  EXPECT_EQ(strip->CurrentRegion(), nullptr);
  EXPECT_FALSE(m.ui.IsVisible(m.Window("MapWindow/Start")));
  ASSERT_TRUE(m.ui.Click(m.Window("MapWindow/Strip/CardTemplate(Clone)")));
  m.Frames(40);
  EXPECT_EQ(strip->CurrentRegion(), first);

  // Won levels show done, the next one is current, the rest locked.
  auto* list = m.ui.Get<UIMapLevelList>(m.Window("MapWindow/Strip/LevelList"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Cells().size(), static_cast<std::size_t>(first->TotalLevel()));
  // Level indices count from zero: with three won, 0 to 2 are completed, 3 is current, and 4 and 5
  // are locked. Each cell must show exactly one of its three groups.
  for (int i = 0; i < 6; ++i) {
    UIMapLevelCell* cell = list->Cells()[static_cast<std::size_t>(i)].get();
    EXPECT_EQ(cell->_completedGroup->ActiveSelf(), i < 3) << i;
    EXPECT_EQ(cell->_currentGroup->ActiveSelf(), i == 3) << i;
    EXPECT_EQ(cell->_lockedGroup->ActiveSelf(), i > 3) << i;
  }
  EXPECT_TRUE(m.ui.IsVisible(m.Window("MapWindow/Start")));

  engine::CapturedFrame frame;
  m.Capture(frame, "map");

  // A locked level does not start; a won one does, through the loading screen.
  list->Cells()[5]->_button->Press();
  // The locked press must leave the application in the menus; otherwise the next press would prove
  // nothing.
  EXPECT_EQ(OVFramework::Framework::App::State(), OVFramework::Framework::AppState::Menus);
  // Index 1 is below the current level 3, so this replays a won level. The selection must follow
  // the pressed cell, not the player's progress.
  list->Cells()[1]->_button->Press();
  EXPECT_EQ(regions.Selected(), first);
  EXPECT_EQ(first->SelecetdLevel(), 1);
  // Satisfied by the first active scene not called Menu, so it shows that the menu was left, not
  // that the level has finished loading.
  EXPECT_TRUE(m.run.FramesUntil([&] { return m.run.world->Scenes().GetActiveScene().Name() != "Menu"; }));
}

}  // namespace

namespace {

using namespace menu_test;

// Finds a weapon's card by the weapon's name, skipping empty slots and cards without a weapon.
// Returns null when none matches, which callers assert on. The strip keeps ownership of the card.
UIWeaponCell* CardOf(UIWeaponScrollView* strip, const std::string& id) {
  for (auto& c : strip->Cells())
    if (c && c->Weapon() && c->Weapon()->Name() == id) return c.get();
  return nullptr;
}

// Follows the balance through two purchases. The first starts with the price plus 100 and leaves
// 100; the second begins with that 100, falls short, and completes when the balance reaches the
// cost exactly. The second half depends on what the first leaves behind, so the two cannot be
// swapped or split without setting the balance again.
TEST(MenuFlowTest, BuyingAWeaponWithEnoughAndWithTooLittleCurrency) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/Weapons")));
  ASSERT_TRUE(m.ui.IsVisible(m.Window("ShopWindow")));
  auto* strip = m.ui.Get<UIWeaponScrollView>(m.Window("ShopWindow/Strip"));
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->Cells().size(), OVFramework::Framework::App::Inventory()->AllWeapons().size());
  // The strip opens on the weapon in use, which is why the actions below show Equipped before any
  // card is picked.
  EXPECT_EQ(strip->CurrentWeapon(), m.User()->SelectedWeapon());
  m.Frames(60);  // the cards' entry and the actions' fade-in
  EXPECT_TRUE(m.ui.IsVisible(m.Window("ShopWindow/Actions/Equipped")));
  engine::CapturedFrame frame;
  m.Capture(frame, "weapons");

  // Enough coins: the price goes, the weapon is owned, the thanks popup offers to equip it.
  UIWeaponCell* falcon = CardOf(strip, "Falcon45");
  ASSERT_NE(falcon, nullptr);
  falcon->Select();
  auto* flash = m.ui.Get<UIFlashingEffect>(m.Window("ShopWindow/Actions/Buy"));
  ASSERT_NE(flash, nullptr);
  // A single frame, so the fade is caught while it still runs; the 90 frames further on let it
  // finish.
  m.Frames(1);
  EXPECT_TRUE(flash->Running()) << "a new pick fades the buy button in";
  m.Frames(90);
  WeaponData* weapon = falcon->Weapon();
  // The cost is dereferenced, so the weapon picked for this test must have a coin price.
  int price = *weapon->SoftCurrencyCost();
  m.User()->SetSoftCurrency(price + 100);
  m.Frames(1);
  // The fade had ended before the balance changed, so a running one here could only have been
  // started by the redraw.
  EXPECT_FALSE(flash->Running()) << "a change of balance redraws the offer without fading it in again";
  m.Frames(5);
  ASSERT_TRUE(m.ui.IsVisible(m.Window("ShopWindow/Actions/Buy/Soft")));
  EXPECT_EQ(m.ui.TextOf(m.Window("ShopWindow/Actions/Buy/Soft/Price")), engine::Format("{0:N0}", price));
  ASSERT_TRUE(m.Tap(m.Window("ShopWindow/Actions/Buy/Soft")));
  EXPECT_TRUE(weapon->Owned());
  EXPECT_EQ(m.User()->SoftCurrency(), 100);
  EXPECT_TRUE(m.ui.IsVisible(m.Popup("ThanksPopup/Panel/Weapon")));
  // Buying does not equip: the offer turns from Buy to Equip, and only the popup's button below
  // changes the selected weapon.
  EXPECT_FALSE(m.ui.IsVisible(m.Window("ShopWindow/Actions/Buy")));
  EXPECT_TRUE(m.ui.IsVisible(m.Window("ShopWindow/Actions/Equip")));
  ASSERT_TRUE(m.Tap(m.Popup("ThanksPopup/Panel/Equip")));
  EXPECT_EQ(m.User()->SelectedWeapon(), weapon);
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("ThanksPopup")));
  EXPECT_TRUE(m.ui.IsVisible(m.Window("ShopWindow/Actions/Equipped")));

  // Too little: the price still shows, the tap opens the shortfall notice, and the purchase goes
  // through by itself once enough has been earned.
  UIWeaponCell* ark = CardOf(strip, "ARK7");
  ASSERT_NE(ark, nullptr);
  ark->Select();
  m.Frames(5);
  WeaponData* rifle = ark->Weapon();
  int cost = *rifle->SoftCurrencyCost();
  // The balance is still the 100 left by the first purchase, so the weapon chosen has to cost more
  // than that.
  ASSERT_TRUE(m.Tap(m.Window("ShopWindow/Actions/Buy/Soft")));
  EXPECT_FALSE(rifle->Owned());
  ASSERT_TRUE(m.ui.IsVisible(m.Popup("NotEnoughPopup")));
  // The notice names what is missing, not the price: at a cost of 500 with 100 in hand it would
  // say 400. The text is searched rather than compared, so the wording around the number is free
  // to change.
  EXPECT_NE(m.ui.TextOf(m.Popup("NotEnoughPopup/Panel/Message")).find(engine::Format("{0:N0}", cost - 100)),
            std::string::npos);
  // One coin short must not buy. The next step sets exactly the cost, which is enough and leaves a
  // balance of 0.
  m.User()->SetSoftCurrency(cost - 1);
  m.Frames(2);
  EXPECT_FALSE(rifle->Owned());
  m.User()->SetSoftCurrency(cost);
  // No tap here: the waiting purchase notices the new balance while these frames run, and closes
  // the notice as well.
  m.Frames(20);
  EXPECT_TRUE(rifle->Owned());
  EXPECT_EQ(m.User()->SoftCurrency(), 0);
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("NotEnoughPopup")));

  // Escape closes the thanks popup, then the screen.
  EXPECT_TRUE(m.ui.IsVisible(m.Popup("ThanksPopup")));
  m.ui.Back();
  m.Frames(20);
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("ThanksPopup")));
  EXPECT_TRUE(m.ui.IsVisible(m.Window("ShopWindow")));
  m.ui.Back();
  m.Frames(20);
  EXPECT_TRUE(m.ui.IsVisible(m.Window("HomeWindow")));
}

}  // namespace

namespace {

// Buys a squad member with the exact price and then equips the member from the screen itself.
// Ownership and selection are checked apart, because buying changes only the first.
TEST(MenuFlowTest, TheSquadScreenEquipsOwnedMembersAndSellsTheOthers) {
  menu_test::MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/Team")));
  auto* window = m.ui.Get<UITeamWindow>(m.Window("TeamWindow"));
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->Cells().empty());
  EXPECT_EQ(window->Current(), m.User()->SelectedTeam());
  EXPECT_FALSE(m.ui.IsVisible(m.Window("TeamWindow/Actions/Equip")));  // the equipped member
  UITeamScrollCell* other = nullptr;
  // The loop does not stop at a match, so the last member not yet owned is used. At least one such
  // member must exist in a fresh profile.
  for (auto& c : window->Cells())
    if (c && !c->Data()->Owned()) other = c.get();
  ASSERT_NE(other, nullptr);
  other->OnClicked();
  m.Frames(5);
  EXPECT_TRUE(m.ui.IsVisible(m.Window("TeamWindow/Actions/Buy/Soft")));
  // Exactly the price, so the purchase goes through directly, without the notice about missing
  // coins.
  m.User()->SetSoftCurrency(*other->Data()->SoftCurrencyCost());
  ASSERT_TRUE(m.Tap(m.Window("TeamWindow/Actions/Buy/Soft")));
  EXPECT_TRUE(other->Data()->Owned());
  EXPECT_FALSE(other->_priceGroup->ActiveInHierarchy()) << "the bought member's cell drops its price at once";
  // Closes the popup without using it, so the member is still not equipped and the screen has to
  // offer Equip.
  m.ui.Back();  // the thanks popup
  m.Frames(20);
  ASSERT_TRUE(m.Tap(m.Window("TeamWindow/Actions/Equip")));
  EXPECT_EQ(m.User()->SelectedTeam(), other->Data());
  EXPECT_FALSE(m.ui.IsVisible(m.Window("TeamWindow/Actions/Equip")));
  engine::CapturedFrame frame;
  m.Capture(frame, "team");
}

}  // namespace

namespace {

// Opening the store is enough to clear the dot on the package button; nothing needs to be bought.
// The purchase that follows is checked in the item's stock, the balance and the thanks popup.
TEST(MenuFlowTest, ThePackStoreSellsPacksAndClearsThePackageDot) {
  menu_test::MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  EXPECT_TRUE(m.ui.IsVisible(m.Window("TopBar/Bar/Package/RedDot")));
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Package")));
  ASSERT_TRUE(m.ui.IsVisible(m.Window("PackStoreWindow")));
  m.Frames(2);
  EXPECT_FALSE(m.ui.IsVisible(m.Window("TopBar/Bar/Package/RedDot")));
  auto* pack = m.ui.Get<OVFramework::Framework::Store::UI::UIStoreItemPack>(
      m.Window("PackStoreWindow/Scroll/Content/Medkits"));
  ASSERT_NE(pack, nullptr);
  auto* medkit = pack->Data()->Items()[0].Item();
  // Read before buying, since the profile may already hold some: with 2 in stock and 5 in the
  // pack, 7 are expected afterwards.
  int had = medkit->Amount();
  m.User()->SetSoftCurrency(*pack->Data()->SoftCurrencyCost());
  // Called on the panel itself, so this part does not depend on where the pack's button lies in
  // the scrolled list.
  pack->BuyPanel()->BuySoftCurrency();
  m.Frames(20);
  EXPECT_EQ(medkit->Amount(), had + pack->Data()->Items()[0].Amount());
  EXPECT_EQ(m.User()->SoftCurrency(), 0);
  EXPECT_TRUE(m.ui.IsVisible(m.Popup("ThanksPopup/Panel/Others")));
  engine::CapturedFrame frame;
  m.Capture(frame, "store");
}

}  // namespace

namespace {

TEST(MenuFlowTest, TheDailyBonusCardsFollowTheCurrentDay) {
  menu_test::MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  // Opened through the control rather than by a tap, so the test does not need the home screen's
  // own way in.
  m.Control()->ShowScreen(OVFramework::Framework::UI::UIScreenType::DailyBonus);
  m.Frames(20);
  auto* window = m.ui.Get<UIDailyBonus>(m.Window("DailyBonusWindow"));
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->_cards.size(), 7u);
  using State = UIDailyBonusCard::CardState;
  // The current day counts from zero, while the cards number their days from one. With d = 2,
  // cards 0 and 1 are collected, 2 can be collected, 3 is next, and 4 to 6 come later.
  int d = OVFramework::Framework::App::DailyBonus()->CurrentDay();
  for (std::size_t i = 0; i < window->_cards.size(); ++i) {
    UIDailyBonusCard* card = window->_cards[i].get();
    if (!card->gameObject().ActiveSelf()) continue;  // the weapon day without a weapon left to give
    int n = static_cast<int>(i);
    State expected = n < d        ? State::Collected
                     : n == d     ? State::Collect
                     : n == d + 1 ? State::Next
                                  : State::Later;
    EXPECT_EQ(card->State(), expected) << i;
    EXPECT_EQ(card->Day(), n + 1);
    EXPECT_EQ(card->_button->gameObject().ActiveSelf(), expected == State::Collect)
        << i << ": only today's card offers Collect";
    EXPECT_FALSE(card->_txtAmountOrName->GetText().empty()) << i << ": each card says what it gives";
  }
  // The prize itself on the card: coins as their amount, other items by name and count.
  const auto& days = OVFramework::Framework::App::DailyBonus()->CurrentBonusSequence();
  // These guards come before the indexing below: day index 5 needs at least six days, and the
  // texts expected depend on how many items a day holds.
  ASSERT_GE(days.size(), 6u);
  ASSERT_EQ(days[0].Item().size(), 1u);
  ASSERT_EQ(days[0].Item()[0].Item(), m.User()->SoftCurrencyData());
  EXPECT_EQ(window->_cards[0]->_txtAmountOrName->GetText(), std::to_string(days[0].Item()[0].Amount()));
  EXPECT_EQ(window->_cards[0]->_iconSprite->GetSprite(), m.User()->SoftCurrencyData()->Icon());
  // The sixth day gives two things, and its card joins them: 500 coins and two of an item read as
  // 500 + Title ×2.
  ASSERT_EQ(days[5].Item().size(), 2u);
  const auto& second = days[5].Item()[1];
  EXPECT_EQ(window->_cards[5]->_txtAmountOrName->GetText(), std::to_string(days[5].Item()[0].Amount()) +
                                                                " + " + second.Item()->Title() + " ×" +
                                                                std::to_string(second.Amount()));
  m.ui.Back();
  m.Frames(20);
  EXPECT_TRUE(m.ui.IsVisible(m.Window("HomeWindow")));
}

}  // namespace
