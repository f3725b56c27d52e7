/*
 * Checks how menu windows and popups enter, leave and report it, from a single window up to the
 * manager that switches whole sets and tracks open popups. Tweens play forwards on show and
 * backwards on dismissal, and the final event comes when they end, so the tests step frames
 * between a call and its result. Two trace helpers record the events as text, which makes their
 * order comparable as a list. The last test stands apart and checks where an info bubble comes to
 * rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/menu/UIInfoPopup.h"
#include "game/ui/menu/UIWindowManager.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using namespace menu_test;

// Records the four events of a window in the order they arrive. The handlers hold a pointer to
// this object, so it must stay at its address while they can fire. As the later member, subs is
// destroyed before events.
struct Trace {
  std::vector<std::string> events;
  engine::SubscriptionSet subs;
  void Follow(UIWindow* w) {
    // The name is copied into each handler, so a window needs its final name before it is
    // followed.
    std::string n = w->gameObject().Name();
    subs += w->OnWillShow.Subscribe([this, n](UIWindow*) { events.push_back(n + " will show"); });
    subs += w->OnShown.Subscribe([this, n](UIWindow*) { events.push_back(n + " shown"); });
    subs += w->OnWillDismiss.Subscribe([this, n](UIWindow*) { events.push_back(n + " will dismiss"); });
    subs += w->OnDismissed.Subscribe([this, n](UIWindow*) { events.push_back(n + " dismissed"); });
  }
};

TEST(UIWindowTest, ShowAndDismissRunThroughTheEndsOfTheTweens) {
  MenuWorld m;
  UIWindow* w = m.Window("Shop", 2, 0.25f);  // 0.25 s and 0.5 s
  Trace trace;
  trace.Follow(w);
  w->Show();
  EXPECT_TRUE(w->Showing());
  EXPECT_TRUE(w->IsTransitioning());
  m.Frames(20);  // the shorter tween ended: not shown yet
  EXPECT_EQ(trace.events, std::vector<std::string>{"Shop will show"});
  // 20 and 12 frames together pass the longer tween of 0.5 s. The window counts as shown only when
  // the last of its tweens has ended, not the first.
  m.Frames(12);
  EXPECT_EQ(trace.events.back(), "Shop shown");
  EXPECT_FALSE(w->IsTransitioning());

  w->Dismiss();
  w->Dismiss();  // already dismissing: nothing
  EXPECT_TRUE(w->Showing());
  // Leaving waits for the longest tween as well: the shorter one is over here, yet the window must
  // still be showing.
  m.Frames(20);
  EXPECT_TRUE(w->Showing());
  m.Frames(12);
  EXPECT_FALSE(w->Showing());
  EXPECT_EQ(trace.events, (std::vector<std::string>{"Shop will show", "Shop shown", "Shop will dismiss",
                                                    "Shop dismissed"}));
  w->Dismiss();  // hidden: nothing raised
  EXPECT_EQ(trace.events.size(), 4u);
}

// No frame is stepped in this test, so each event has to be raised inside Show or Dismiss. Waiting
// for a tween that does not exist would leave the window stuck in its transition.
TEST(UIWindowTest, WindowsWithoutRealTweensShowAndDismissInsideTheCall) {
  MenuWorld m;
  UIWindow* empty = m.Window("Empty", 0);
  UIWindow* nulls = m.Window("Nulls", 0);
  nulls->_tweeners.resize(3);  // entries left empty in a layout
  for (UIWindow* w : {empty, nulls}) {
    Trace trace;
    trace.Follow(w);
    w->Show();
    EXPECT_EQ(trace.events.back(), w->gameObject().Name() + " shown");
    w->Dismiss();
    EXPECT_FALSE(w->Showing());
    EXPECT_EQ(trace.events.back(), w->gameObject().Name() + " dismissed");
  }
  EXPECT_FALSE(nulls->WillTweenOnDismiss());
}

// A window keeps its close callback: the second Show passes none, and the first one still runs at
// the next dismissal. Popups differ, as theirs is used up by one run.
TEST(UIWindowTest, ACloseCallbackRunsAtEveryLaterDismissal) {
  MenuWorld m;
  UIWindow* w = m.Window("Team", 0);
  int closed = 0;
  w->Show([&](UIWindow*) { ++closed; });
  w->Dismiss();
  w->Show();
  w->Dismiss(true);
  EXPECT_EQ(closed, 2);
}

TEST(UIWindowTest, PauseCompletesTheTweensSoATransitionCannotHang) {
  MenuWorld m;
  UIWindow* w = m.Window("Map", 2, 1.0f);
  w->Show();
  // Two frames are far short of the 1 s tween, so the dismissal begins while the window is still
  // entering.
  m.Frames(2);
  w->Dismiss();
  m.Frames(2);
  // No frame follows, so the whole dismissal has to complete within this call.
  w->OnApplicationPause(true);
  EXPECT_FALSE(w->Showing());
}

TEST(UIWindowTest, APopupInsideAWindowClosesWithItAndRunsItsCallback) {
  MenuWorld m;
  // Runs once with the window's backward play and once with the instant dismissal; a popup inside
  // must be closed on both paths.
  for (bool instant : {false, true}) {
    UIWindow* w = m.Window("Talents", 1, 0.25f);
    UIPopupWindow* tip = m.Popup("Tooltip");
    tip->transform().SetParent(&w->transform(), false);
    int closed = 0;
    w->Show();
    tip->Show([&](UIPopupWindow*) { ++closed; });
    m.Frames(20);
    w->Dismiss(instant);
    m.Frames(20);
    EXPECT_FALSE(w->Showing()) << instant;
    EXPECT_FALSE(tip->gameObject().ActiveSelf()) << "the tooltip would greet the next visit";
    // The counter is new in each round, so 1 means that the callback ran exactly once for this
    // dismissal.
    EXPECT_EQ(closed, 1);
    w->Show();
    EXPECT_FALSE(tip->Showing());
  }
}

// Four followed windows with different leaving times: Map takes 0.5 s, Shop has no tween, and Home
// takes 0.25 s. The tests use these differences to place a request before or after the end of a
// dismissal.
class WindowManagerTest : public ::testing::Test {
 protected:
  WindowManagerTest() {
    auto* g = m.Child("Windows");
    manager = g->AddComponent<UIWindowManager>();
    home = m.Window("Home");
    top = m.Window("TopBar");
    map = m.Window("Map", 1, 0.5f);
    shop = m.Window("Shop", 0);
    manager->_windows = {home, top, map, shop};
    for (UIWindow* w : {home, top, map, shop}) trace.Follow(w);
  }
  MenuWorld m;
  UIWindowManager* manager = nullptr;
  UIWindow *home, *top, *map, *shop;
  Trace trace;
};

TEST_F(WindowManagerTest, TheNewSetShowsAfterTheOutgoingBackwardPlaysLastToFirst) {
  manager->ShowWindows({home, top});
  // The windows show in reverse order, so TopBar, named last, comes first.
  EXPECT_EQ(trace.events, (std::vector<std::string>{"TopBar will show", "Home will show"}));
  m.Frames(20);
  trace.events.clear();

  // TopBar belongs to both sets, so only Home is dismissed. Map has to wait until Home is gone, or
  // the two screens would overlap.
  manager->ShowWindows({top, map});
  EXPECT_EQ(trace.events, std::vector<std::string>{"Home will dismiss"});
  EXPECT_FALSE(map->Showing());
  m.Frames(20);  // Home's 0.25 s backward play has ended
  EXPECT_EQ(trace.events, (std::vector<std::string>{"Home will dismiss", "Home dismissed", "Map will show",
                                                    "TopBar will show"}));
  // The shared bar stayed on and replays its entry.
  EXPECT_TRUE(top->Showing());
  EXPECT_TRUE(top->IsTransitioning());
  m.Frames(40);
  // Nothing may be left waiting, since a leftover show could bring a window up later without a
  // request.
  EXPECT_EQ(manager->PendingShows(), 0);
}

TEST_F(WindowManagerTest, ASecondRequestDuringTheWaitReplacesThePendingSet) {
  manager->ShowWindows({map});
  m.Frames(40);
  manager->ShowWindows({home});  // Map needs 0.5 s to leave
  // Five frames lie well within Map's exit, so Home is still waiting when the next request arrives
  // and must be dropped.
  m.Frames(5);
  manager->ShowWindows({shop});
  m.Frames(40);
  EXPECT_FALSE(home->Showing());
  EXPECT_TRUE(shop->Showing());
  EXPECT_FALSE(map->Showing());
}

// No frames run here: with nothing to wait for, the old window is gone and the new one up before
// ShowWindows returns.
TEST_F(WindowManagerTest, TweenlessWindowsSwitchAtOnce) {
  UIWindow* a = m.Window("A", 0);
  UIWindow* b = m.Window("B", 0);
  manager->_windows = {a, b};
  manager->ShowWindows({a});
  EXPECT_TRUE(a->Showing());
  manager->ShowWindows({b});
  EXPECT_FALSE(a->Showing());
  EXPECT_TRUE(b->Showing());
}

// Follows the manager's events rather than those of each popup. The event before a show carries no
// popup, so its entry has no name.
struct PopupTrace {
  std::vector<std::string> events;
  engine::SubscriptionSet subs;
  void Follow(UIWindowManager* manager) {
    subs += manager->WillShowPopup.Subscribe([this] { events.push_back("will show"); });
    subs += manager->OnPopupShown.Subscribe(
        [this](UIPopupWindow* p) { events.push_back(p->gameObject().Name() + " shown"); });
    subs += manager->OnPopupDismissed.Subscribe(
        [this](UIPopupWindow* p) { events.push_back(p->gameObject().Name() + " dismissed"); });
    subs += manager->AllPopupDismissed.Subscribe([this] { events.push_back("all dismissed"); });
  }
};

class PopupChainTest : public ::testing::Test {
 protected:
  PopupChainTest() {
    auto* g = m.Child("Windows");
    // Kept inactive until the popup list is filled, so that the manager has both popups when it
    // becomes active.
    g->SetActive(false);
    manager = g->AddComponent<UIWindowManager>();
    first = m.Popup("Thanks");
    second = m.Popup("NotEnough");
    manager->_popupWindows = {first, second};
    g->SetActive(true);
    trace.Follow(manager);
  }
  // Names the open popups in the manager's own order, which is the order they were opened in.
  std::vector<std::string> Active() const {
    std::vector<std::string> out;
    for (auto* p : manager->ActivePopupWindows()) out.push_back(p->gameObject().Name());
    return out;
  }
  MenuWorld m;
  UIWindowManager* manager = nullptr;
  UIPopupWindow *first, *second;
  PopupTrace trace;
};

TEST_F(PopupChainTest, TwoStackedPopupsShowAndDismissThroughTheirTweens) {
  first->Show();
  EXPECT_TRUE(Active().empty());  // still entering
  m.Frames(20);
  second->Show();
  m.Frames(20);
  EXPECT_EQ(Active(), (std::vector<std::string>{"Thanks", "NotEnough"}));

  second->Dismiss();
  EXPECT_EQ(Active().size(), 2u);  // on show until its backward play ends
  m.Frames(20);
  EXPECT_EQ(Active(), std::vector<std::string>{"Thanks"});
  first->Dismiss();
  m.Frames(20);
  EXPECT_TRUE(Active().empty());
  // The closing event comes once, after the last popup has gone; dismissing the upper one of two
  // must not raise it.
  EXPECT_EQ(trace.events,
            (std::vector<std::string>{"will show", "Thanks shown", "will show", "NotEnough shown",
                                      "NotEnough dismissed", "Thanks dismissed", "all dismissed"}));
  EXPECT_FALSE(first->Showing());
  EXPECT_FALSE(second->Showing());
}

TEST_F(PopupChainTest, APopupShownTwiceIsListedOnce) {
  first->Show();
  m.Frames(20);
  first->Show();  // already at its end: notifies on the next frame
  m.Frames(3);
  EXPECT_EQ(Active(), std::vector<std::string>{"Thanks"});
  first->Dismiss();
  m.Frames(20);
  EXPECT_TRUE(Active().empty());
}

TEST_F(PopupChainTest, TheCloseCallbackRunsOnceAndSurvivesAReshow) {
  int closed = 0;
  first->Show([&](UIPopupWindow*) { ++closed; });
  m.Frames(20);
  first->Show();  // no callback: the stored one stays
  m.Frames(3);
  first->Dismiss(true);
  // The first dismissal has used up the callback, so this second round must leave the count at 1.
  first->Show();
  first->Dismiss(true);
  EXPECT_EQ(closed, 1);

  // A callback that shows the popup again with a new callback keeps the new one.
  int second_closed = 0;
  // The inner Show stores its callback while the outer one is still running. Emptying the stored
  // callback after that call, not before it, would lose the new one.
  first->Show([&](UIPopupWindow* p) { p->Show([&](UIPopupWindow*) { ++second_closed; }); });
  first->Dismiss(true);
  EXPECT_TRUE(first->Showing());
  first->Dismiss(true);
  EXPECT_EQ(second_closed, 1);
}

TEST_F(PopupChainTest, ADismissalInterruptedByTheSystemCompletes) {
  first->Show();
  m.Frames(20);
  first->Dismiss();
  m.Frames(1);
  // Regaining focus finishes the dismissal at once; no frame follows in which the tween could end
  // by itself.
  first->OnApplicationFocus(true);
  EXPECT_FALSE(first->Showing());
  EXPECT_TRUE(Active().empty());
}

}  // namespace

namespace {

using menu_test::MenuWorld;

// The bubble is 420 wide, so at x = -600 its left side would lie at -810, 170 beyond the canvas
// edge at -640. Moving the pivot by -170 / 420 to about 0.095 brings it back; the right side
// mirrors this with about 0.905. Vertically the offset of 40 is added in the middle, but taken off
// near the lower edge (-300 to -340) and under the top bar (250 to 210).
TEST(InfoPopupTest, TheBubbleOpensWhereItFitsAndItsBackgroundStaysOnTheCanvas) {
  struct Case {
    const char* where;
    float x, y;      // the anchor, canvas units from the centre of a 1280 x 720 canvas
    float endY;      // where the bubble comes to rest
    float scaleY;    // -1: mirrored above a point near the lower edge
    float bgPivotX;  // 0.5 unless a side would cut the bubble
  };
  const Case cases[] = {
      {"middle", 0, 0, 40, 1, 0.5f},
      {"near the lower edge", 0, -300, -340, -1, 0.5f},
      {"under the bar at the top", 0, 250, 210, 1, 0.5f},
      {"near the left side", -600, 0, 40, 1, 0.5f + (640 - 810) / 420.0f},
      {"near the right side", 600, 0, 40, 1, 0.5f + (810 - 640) / 420.0f},
  };
  for (const Case& c : cases) {
    MenuWorld m;
    auto* area = m.Child("Info");
    auto* areaRect = area->GetComponent<engine::RectTransform>();
    // Stretched over its parent with no size of its own, the area matches the canvas, and the
    // table's coordinates count from its centre.
    areaRect->SetAnchorMin({0, 0});
    areaRect->SetAnchorMax({1, 1});
    areaRect->SetSizeDelta({0, 0});
    auto* bubble = engine::GameObject::Create("Bubble");
    auto* bubbleRect = bubble->AddComponent<engine::RectTransform>();
    bubble->transform().SetParent(&area->transform(), false);
    bubbleRect->SetSizeDelta({420, 250});
    auto* popup = area->AddComponent<UIInfoPopup>();
    // Container and background are the same rectangle here, so the resting height, the mirroring
    // and the pivot can all be read from one object.
    popup->_container = bubbleRect;
    popup->_bgRect = bubbleRect;
    popup->_canvasRect = areaRect;
    popup->_offset = {0, 40};
    popup->_topInset = 100;
    area->SetActive(false);
    m.Frames(1);
    // Show takes a world position, so the table's canvas coordinates are converted first.
    popup->Show(area->transform().TransformPoint({c.x, c.y, 0}), {});
    m.Frames(30);  // the slide
    EXPECT_NEAR(bubbleRect->AnchoredPosition().y, c.endY, 0.5f) << c.where;
    EXPECT_EQ(bubble->transform().LocalScale().y, c.scaleY) << c.where;
    EXPECT_NEAR(bubbleRect->Pivot().x, c.bgPivotX, 1e-3f) << c.where;
  }
}

}  // namespace
