/*
 * Builds small menus in code and checks how UIControl moves between screens, keeps its back stack
 * and answers the back key. The objects are wired under an inactive root, which is then activated
 * so that start-up sees every field filled. Tests then call ShowScreen, BackAction or GoBack, or
 * press the key through the driver, and check the current screen, the showing windows and the
 * change count. The startup screen and session flag are static on UIControl, so they are set
 * before a control starts and the flag is put back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/TypeRegistration.h"
#include "game/ui/level/UIExitGamePopup.h"
#include "game/ui/menu/UIControl.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using namespace menu_test;

class ScreenControlTest : public ::testing::Test {
 protected:
  ScreenControlTest() {
    UIControl::SetStartupScreen(UIScreenType::Home);
    UIControl::SetSessionStart(false);
    auto* root = m.Child("Menu");
    root->SetActive(false);
    manager = root->AddComponent<UIWindowManager>();
    // All four screens list this bar next to their own window, so it has to stay showing while one
    // screen replaces another.
    top = m.Window("TopBar", 0);
    for (auto type : {UIScreenType::Home, UIScreenType::Map, UIScreenType::Shop, UIScreenType::Team}) {
      // The enum's integer value indexes the name table. The name also becomes the screen object's
      // name, which is what shown records.
      std::string name(engine::EnumNames<UIScreenType>::names[static_cast<int>(type)]);
      UIWindow* w = m.Window(name + "Window", 0);
      windows[type] = w;
      manager->_windows.emplace_back(w);
      auto* s = m.Child(name)->AddComponent<UIScreen>();
      s->_screenType = type;
      s->_windows = {w, top};
      screens[type] = s;
    }
    manager->_windows.emplace_back(top);
    exitPopup = m.Popup<UIExitGamePopup>("Exit", false);
    other = m.Popup("Thanks");
    manager->_popupWindows = {exitPopup, other};
    control = root->AddComponent<UIControl>();
    control->_windowManager = manager;
    control->_defaultScreen = screens[UIScreenType::Home];
    for (auto& [type, s] : screens) control->_screens.emplace_back(s);
    root->SetActive(true);
    // A requested startup screen follows the default one a frame later, so two frames bring the
    // control to rest. Subscribing after them keeps the opening Home out of shown, although
    // ScreenChangedTimes has already counted it.
    m.Frames(2);
    changes =
        control->ScreenChanged.Subscribe([this](UIScreen* s) { shown.push_back(s->gameObject().Name()); });
  }
  ~ScreenControlTest() override { UIControl::SetSessionStart(true); }

  UIScreenType Current() const { return control->CurrentScreen()->ScreenType(); }

  MenuWorld m;
  UIWindowManager* manager = nullptr;
  UIControl* control = nullptr;
  UIWindow* top = nullptr;
  std::map<UIScreenType, UIWindow*> windows;
  std::map<UIScreenType, UIScreen*> screens;
  UIPopupWindow* exitPopup = nullptr;
  UIPopupWindow* other = nullptr;
  std::vector<std::string> shown;
  engine::Subscription changes;
};

TEST_F(ScreenControlTest, StartsOnTheDefaultScreenWithItsWindows) {
  EXPECT_EQ(Current(), UIScreenType::Home);
  EXPECT_TRUE(windows[UIScreenType::Home]->Showing());
  EXPECT_TRUE(top->Showing());
  EXPECT_EQ(control->ScreenChangedTimes(), 1);
}

TEST_F(ScreenControlTest, ShowingAStackedScreenPopsBackToIt) {
  control->ShowScreen(UIScreenType::Map);
  control->ShowScreen(UIScreenType::Shop);
  // Going to Map stacks Home, and going to Shop stacks Map, which makes 2. Showing Home then
  // unwinds to the stacked entry instead of pushing a third.
  EXPECT_EQ(control->BackStackSize(), 2);
  control->ShowScreen(UIScreenType::Home);
  EXPECT_EQ(control->BackStackSize(), 0);
  EXPECT_FALSE(windows[UIScreenType::Shop]->Showing());
  EXPECT_TRUE(top->Showing());
  control->ShowScreen(UIScreenType::Home);  // already current: no event, no count
  EXPECT_EQ(shown, (std::vector<std::string>{"Map", "Shop", "Home"}));
  // One change at start-up plus Map, Shop and Home makes 4, one more than the events recorded in
  // shown.
  EXPECT_EQ(control->ScreenChangedTimes(), 4);
}

TEST_F(ScreenControlTest, BackSkipsScreensThatDoNotStack) {
  // Map is not stacked when Shop replaces it, so the stack holds just Home and one step back from
  // Shop skips Map.
  screens[UIScreenType::Map]->_canBack = false;
  control->ShowScreen(UIScreenType::Map);
  control->ShowScreen(UIScreenType::Shop);
  control->BackAction();
  EXPECT_EQ(Current(), UIScreenType::Home);
  int counted = control->ScreenChangedTimes();
  control->GoBack();  // empty stack: the default screen, not counted
  EXPECT_EQ(Current(), UIScreenType::Home);
  EXPECT_EQ(control->ScreenChangedTimes(), counted);
}

TEST_F(ScreenControlTest, TheBackKeyClosesTheTopPopupThenTheScreenThenAsksToQuit) {
  control->ShowScreen(UIScreenType::Team);
  // No frame runs between showing the popup and pressing the key, so the popup has not finished
  // entering.
  other->Show();
  m.ui.Back();
  m.Frames(1);
  EXPECT_EQ(Current(), UIScreenType::Home);  // still entering: the key acts on the screens
  m.Frames(20);

  control->ShowScreen(UIScreenType::Team);
  control->BackAction();  // a button's back does nothing while a popup is on show
  EXPECT_EQ(Current(), UIScreenType::Team);
  m.ui.Back();
  m.Frames(20);
  EXPECT_FALSE(other->Showing());
  EXPECT_EQ(Current(), UIScreenType::Team);
  m.ui.Back();
  m.Frames(1);
  EXPECT_EQ(Current(), UIScreenType::Home);
  EXPECT_FALSE(exitPopup->Showing());
  // Home is the default screen and nothing is stacked, so the key has nowhere to go back to and
  // opens the exit popup.
  m.ui.Back();
  m.Frames(1);
  EXPECT_TRUE(exitPopup->Showing());
  m.ui.Back();  // the exit popup closes like any other
  m.Frames(1);
  EXPECT_FALSE(exitPopup->Showing());
}

TEST_F(ScreenControlTest, AnUnknownTypeShowsTheDefaultScreen) {
  control->ShowScreen(UIScreenType::Map);
  // The fixture builds no LeadBoard screen. The control falls back to the default instead of
  // staying on Map.
  control->ShowScreen(UIScreenType::LeadBoard);
  EXPECT_EQ(Current(), UIScreenType::Home);
}

// Builds its own menu because the fixture runs two frames during set-up, which would hide the
// first one, where Home is still current.
TEST(ScreenStartupTest, TheRequestedScreenFollowsTheDefaultOneFrameLater) {
  MenuWorld m;
  UIControl::SetSessionStart(false);
  UIControl::SetStartupScreen(UIScreenType::Map);
  auto* root = m.Child("Menu");
  root->SetActive(false);
  auto* manager = root->AddComponent<UIWindowManager>();
  auto* control = root->AddComponent<UIControl>();
  control->_windowManager = manager;
  for (auto type : {UIScreenType::Home, UIScreenType::Map}) {
    auto* s = m.Child("S")->AddComponent<UIScreen>();
    s->_screenType = type;
    s->_windows = {m.Window("W", 0)};
    manager->_windows.push_back(s->_windows[0]);
    control->_screens.emplace_back(s);
    if (type == UIScreenType::Home) control->_defaultScreen = s;
  }
  root->SetActive(true);
  m.Frames(1);
  EXPECT_EQ(control->CurrentScreen()->ScreenType(), UIScreenType::Home);
  m.Frames(1);
  EXPECT_EQ(control->CurrentScreen()->ScreenType(), UIScreenType::Map);
  // The request is used up once it has been followed, so a later start is not sent to Map again.
  EXPECT_EQ(UIControl::StartupScreen(), UIScreenType::Home);
  UIControl::SetSessionStart(true);
}

}  // namespace
