// The wait cover the application raises: shown over the menu while asked, swallowing taps meanwhile.
#include <gtest/gtest.h>

#include "game/core/App.h"
#include "game/ui/menu/UIScreen.h"
#include "tests/game/ui/menu/MenuRun.h"

namespace {

using namespace menu_test;
using OVFramework::Framework::App;
using OVFramework::Framework::UI::UIScreenType;

TEST(LoadingPopupTest, CoversTheMenuWhileAskedAndTakesTheTapsMeanwhile) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  const std::string cover = m.Popup("LoadingPopup/Panel");
  EXPECT_FALSE(m.ui.IsVisible(cover));

  App::ShowLoadingPopup(true);
  m.Frames(2);
  EXPECT_TRUE(m.ui.IsVisible(cover));
  EXPECT_EQ(m.ui.TextOf(cover), "Please wait…");
  EXPECT_FALSE(m.Tap(m.Window("HomeWindow/Campaign"))) << "the cover is on top";
  m.ui.Back();
  m.Frames(20);
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("ExitGamePopup"))) << "Escape waits as well";
  EXPECT_EQ(m.Control()->CurrentScreen()->ScreenType(), UIScreenType::Home);
  App::ShowLoadingPopup(true);  // asked twice, closed once: a plain on/off, never stuck
  App::ShowLoadingPopup(false);
  m.Frames(2);
  EXPECT_FALSE(m.ui.IsVisible(cover));
  EXPECT_TRUE(m.Tap(m.Window("HomeWindow/Campaign")));
  EXPECT_EQ(m.Control()->CurrentScreen()->ScreenType(), UIScreenType::Map);
}

}  // namespace
