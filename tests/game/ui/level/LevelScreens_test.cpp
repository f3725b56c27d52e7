/*
 * Checks the windows that open over a level: pause, options, the end screen and the unlock notice.
 * Each is added to an inactive object, or hidden once built, wired by hand and then opened, and
 * its button handlers are called directly. The callbacks given to Show count their calls, which
 * shows that double taps and taps on a closed window do nothing more. Frames drive the row fades
 * and the chain of steps that follows leaving the end screen.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/scene/Time.h"
#include "game/core/App.h"
#include "game/ui/level/UIEndScreen.h"
#include "game/ui/level/UIOptionWindow.h"
#include "game/ui/level/UIPause.h"
#include "game/ui/level/UIUnlockedPopup.h"

using namespace engine;
using namespace hudtest;

namespace {

class LevelScreensTest : public HudTest {
 protected:
  // Unlike the helper in the HUD parts tests this takes a parent, so the text is shown and hidden
  // with its window.
  Text* NewText(const char* name, Transform* parent) {
    auto* rt = Rect(name, parent, {100, 30});
    return rt->gameObject().AddComponent<Text>();
  }
};

TEST_F(LevelScreensTest, PauseButtonsActOnceAndOnlyWhileThePanelIsUp) {
  auto* go = Rect("Pause", nullptr, {10, 10});
  Text* music = NewText("Music", &go->transform());
  auto* pause = go->gameObject().AddComponent<UIPause>();
  pause->_musciText = music;
  go->gameObject().SetActive(false);
  int resumed = 0, left = 0;
  pause->Show([&] { ++resumed; }, [&] { ++left; });
  EXPECT_TRUE(pause->IsShown());
  // The setting is shared by the application and may start either way, so the test works from its
  // present value. The two Music taps leave it as it was found.
  bool on = OVFramework::Framework::App::MusicEnable();
  // The row names the word a tap switches to.
  EXPECT_EQ(music->GetText(), std::string("hud.pause.music: ") + (on ? "hud.pause.off" : "hud.pause.on"));
  pause->OnToggle("Music");
  EXPECT_NE(OVFramework::Framework::App::MusicEnable(), on);
  pause->OnToggle("Music");
  pause->OnToggle("Nothing");  // only redraws
  EXPECT_EQ(OVFramework::Framework::App::MusicEnable(), on);

  pause->OnResume();
  pause->OnResume();  // a double tap
  // The panel was closed by the first resume, so this tap finds nothing open and must not run the
  // leave callback.
  pause->OnMainMenu();
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(left, 0);
  EXPECT_FALSE(pause->IsShown());
}

// The version line, and the hidden gesture on it: three taps each within a second of the last
// unlock once; a slow tap starts over without counting itself.
TEST_F(LevelScreensTest, OptionsVersionTextAndItsThreeTapGesture) {
  EXPECT_EQ(UIOptionWindow::VersionText("1.4.2", "87"), "v1.4.2(87)");
  EXPECT_EQ(UIOptionWindow::VersionText("", ""), "") << "no build information, no version";
  auto* go = Rect("Options", nullptr, {10, 10});
  go->gameObject().SetActive(false);
  auto* options = go->gameObject().AddComponent<UIOptionWindow>();
  // Turns seconds into whole frames at 60 a second. Adding 0.5 rounds to the nearest, so 0.4 s is
  // 24 frames and 1.5 s is 90.
  auto wait = [&](float seconds) { world.RunFrames(static_cast<int>(seconds * 60 + 0.5f)); };
  std::string unlocked;
  // Writes one mark for each tap, U when it unlocks and a dot when it does not, so the whole
  // sequence can be compared at once.
  auto tap = [&] { unlocked += options->OnVersionTap() ? "U" : "."; };
  tap(), wait(0.4f), tap(), wait(0.4f), tap();
  EXPECT_EQ(unlocked, "..U");
  unlocked.clear();
  // The first two taps count, then 1.5 s is too long and the third sets the count to zero. Three
  // more quick taps are needed after it, so the unlock falls on the sixth.
  tap(), wait(0.4f), tap(), wait(1.5f), tap();  // the slow one starts over
  wait(0.4f), tap(), wait(0.4f), tap(), wait(0.4f), tap();
  EXPECT_EQ(unlocked, ".....U");
}

// Builds an end screen with two reward rows, a panel, buttons and a total, ready to be shown.
class EndScreenTest : public LevelScreensTest {
 protected:
  EndScreenTest() {
    auto* go = Rect("EndScreen", nullptr, {10, 10});
    panel = &Rect("Panel", &go->transform(), {10, 10})->gameObject();
    buttons = &Rect("Buttons", &go->transform(), {10, 10})->gameObject();
    for (const char* row : {"Kills", "Headshots"}) {
      auto* r = Rect(row, &go->transform(), {10, 10});
      auto* g = r->gameObject().AddComponent<CanvasGroup>();
      // Rows begin fully transparent, so any alpha above 0 later on comes from the screen's own
      // fade.
      g->SetAlpha(0);
      rows.push_back(g);
    }
    total = NewText("Total", &go->transform());
    go->gameObject().SetActive(false);
    screen = go->gameObject().AddComponent<UIEndScreen>();
    screen->_panel = panel;
    screen->_buttons = buttons;
    // The order in _tweens is the order in which the rows fade in.
    for (auto* g : rows) screen->_tweens.emplace_back(g);
    screen->_totalReward = total;
  }
  UIEndScreen* screen = nullptr;
  GameObject* panel = nullptr;
  GameObject* buttons = nullptr;
  std::vector<CanvasGroup*> rows;
  Text* total = nullptr;
};

TEST_F(EndScreenTest, RowsFadeInOneByOneThenTheButtonsShow) {
  int upgrades = 0;
  screen->Show([] {}, [] {}, [&] { ++upgrades; });
  EXPECT_TRUE(panel->ActiveInHierarchy());
  EXPECT_FALSE(buttons->ActiveSelf());
  EXPECT_EQ(total->GetText(), "0") << "no level: nothing earned";
  Frames(30);
  EXPECT_GT(rows[0]->Alpha(), 0.0f);
  EXPECT_EQ(rows[1]->Alpha(), 0.0f) << "the second row waits for the first";
  // At 55 frames the second row is still fading. By 65, about 1.08 s, it is finished and the
  // buttons are up.
  Frames(25);
  EXPECT_FALSE(buttons->ActiveSelf()) << "the buttons wait for the last row";
  Frames(10);
  EXPECT_EQ(rows[1]->Alpha(), 1.0f);
  EXPECT_TRUE(buttons->ActiveSelf());
  screen->OnUpgrade();
  EXPECT_EQ(upgrades, 1) << "the shop opens at once, without the chain";
  // -1 means that no leave chain has started, which is how a direct action differs from the
  // leaving ones below.
  EXPECT_EQ(screen->ActionIndex(), -1);
}

TEST_F(EndScreenTest, LeaveTapsStartOneChainThatRunsEachStepOnceAndThenTheAction) {
  int continued = 0, retried = 0;
  screen->Show([&] { ++continued; }, [&] { ++retried; }, [] {});
  // Well past the 65 frames the rows need, so the buttons are up before the taps begin.
  Frames(100);
  // The first tap fixes which action ends the chain. The later ones find it running and are
  // dropped, so a retry cannot replace the continue.
  screen->OnContinue();
  screen->OnContinue();  // within the 0.1 s before the panel hides
  screen->OnRetry();
  screen->OnBack();
  EXPECT_TRUE(screen->ChainRunning());
  EXPECT_EQ(screen->ActionIndex(), 0);
  // 7 frames are about 0.117 s, just over one 0.1 s step. The 6 after them, 0.217 s in all, take
  // the chain through the step that hides the panel.
  Frames(7);
  EXPECT_EQ(screen->ActionIndex(), 1) << "no notice to show: the next step 0.1 s later";
  EXPECT_TRUE(panel->ActiveSelf());
  Frames(6);
  EXPECT_FALSE(panel->ActiveSelf()) << "the gift step hides the panel";
  Frames(60);
  EXPECT_EQ(screen->ActionIndex(), 4);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(retried, 0);
  // Half a second more shows that the finished chain rests at its last index and does not run the
  // action again.
  Frames(30);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(screen->ActionIndex(), 4);
}

TEST_F(LevelScreensTest, UnlockNoticeTellsHowItWasClosed) {
  auto* go = Rect("Notice", nullptr, {10, 10});
  Text* content = NewText("Text", &go->transform());
  go->gameObject().SetActive(false);
  auto* notice = go->gameObject().AddComponent<UIUnlockedPopup>();
  notice->_txtContent = content;
  std::vector<bool> closes;
  // Cancelled is static, so it is read inside the callback, at the moment of closing. An empty key
  // must not call back at all, or closes would have a third entry.
  notice->Show("", [&](auto*) { closes.push_back(UIUnlockedPopup::Cancelled); });
  EXPECT_FALSE(notice->Showing()) << "no key: nothing";
  notice->Show("prop_main_daily", [&](auto*) { closes.push_back(UIUnlockedPopup::Cancelled); });
  EXPECT_EQ(content->GetText(), "prop_main_daily");
  notice->CheckNow();
  Frames(2);
  // The same notice is shown again after closing, this time to be cancelled, so the flag must tell
  // the two closings apart: false for CheckNow, then true for Cancel.
  notice->Show("prop_main_talents", [&](auto*) { closes.push_back(UIUnlockedPopup::Cancelled); });
  notice->Cancel();
  Frames(2);
  EXPECT_EQ(closes, (std::vector<bool>{false, true}));
}

}  // namespace
