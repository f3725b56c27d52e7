#include <gtest/gtest.h>

#include "engine/render/FrameCapture.h"
#include "game/core/App.h"
#include "game/core/AppState.h"
#include "game/model/RegionList.h"
#include "game/ui/menu/UIMapScrollView.h"
#include "tests/game/ui/menu/MenuRun.h"

namespace {

using namespace menu_test;

TEST(MenuFlowTest, TheHomeScreenShowsTheBalanceUnderTheTopBar) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  EXPECT_TRUE(m.ui.IsVisible(m.Window("HomeWindow")));
  EXPECT_TRUE(m.ui.IsVisible(m.Window("TopBar/Bar/Exit")));
  EXPECT_FALSE(m.ui.IsVisible(m.Window("TopBar/Bar/Home")));
  EXPECT_EQ(m.ui.TextOf(m.Window("TopBar/Bar/Coins/Amount")), std::to_string(m.User()->SoftCurrency()));
}

TEST(MenuFlowTest, TheMapShowsTheWonLevelsAndStartsTheChosenOne) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  RegionList& regions = m.User()->Regions();
  RegionData* first = regions[0];
  first->SetCurrentLevel(3);  // three levels won
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/Campaign")));
  ASSERT_TRUE(m.ui.IsVisible(m.Window("MapWindow")));
  EXPECT_FALSE(m.ui.IsVisible(m.Window("HomeWindow")));
  auto* strip = m.ui.Get<UIMapScrollView>(m.Window("MapWindow/Strip"));
  ASSERT_NE(strip, nullptr);
  UIMapCell* card = strip->CellOf(first);
  ASSERT_NE(card, nullptr);
  EXPECT_NEAR(card->_progressSlider->FillAmount(), 3.0f / (first->TotalLevel() - 1), 1e-5f);

  // A player who has won levels finds the selected region open; tapping its card closes it and
  // tapping again opens it.
  m.Frames(40);
  EXPECT_EQ(strip->CurrentRegion(), first);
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
  EXPECT_EQ(OVFramework::Framework::App::State(), OVFramework::Framework::AppState::Menus);
  list->Cells()[1]->_button->Press();
  EXPECT_EQ(regions.Selected(), first);
  EXPECT_EQ(first->SelecetdLevel(), 1);
  EXPECT_TRUE(m.run.FramesUntil([&] { return m.run.world->Scenes().GetActiveScene().Name() != "Menu"; }));
}

}  // namespace
