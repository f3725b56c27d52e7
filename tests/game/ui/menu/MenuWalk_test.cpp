// The menus walked as a player walks them: from the real start-up, every screen and popup is reached
// by pressing at the buttons' places on the screen through the device input (a mouse on a 16:9
// screen, a finger on a tall phone), and left again with the Escape key until home is back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/sdk/AdPresenter.h"
#include "engine/sdk/Sdks.h"
#include "engine/ui/EventSystem.h"
#include "game/core/App.h"
#include "game/core/AppState.h"
#include "game/model/Offers.h"
#include "game/model/RegionList.h"
#include "game/ui/level/UILoading.h"
#include "game/ui/menu/UIWeaponScrollView.h"
#include "tests/game/ui/menu/MenuRun.h"

namespace {

using namespace menu_test;
using engine::InputEvent;
using OVFramework::Framework::App;
using OVFramework::Framework::UI::UIScreenType;

// Selects the device events that Tap sends and, for Finger, a wider screen.
enum class Pointer { Mouse, Finger };

const std::string W = "Canvas/Windows/";
const std::string P = "Canvas/Popups/";

// Builds the path from the object up to its root, for messages that say what covers a widget. A
// null object gives the word nothing, as when the ray hits no widget.
std::string PathOf(const engine::GameObject* g) {
  if (!g) return "nothing";
  std::string out = g->Name();
  for (const engine::GameObject* p = g->ParentObject(); p; p = p->ParentObject()) out = p->Name() + "/" + out;
  return out;
}

// One trip from home and back, carried out by Walk: before prepares the profile, taps are pressed
// in order, shows must appear, and then escapes are pressed. The escape count is exact, so being
// home too early fails as well.
struct Route {
  const char* name;
  std::vector<std::string> taps;
  std::string shows;  // on screen once the taps are done
  int escapes;        // Escape presses that lead back to the home screen
  std::function<void(MenuRun&)> before = {};
};

// Starts the game anew for each test and for each kind of pointer. The helpers build on one
// another: Tap waits through Shows, and Walk joins Tap, Shows, Escape and AtHome.
class MenuWalkTest : public ::testing::TestWithParam<Pointer> {
 protected:
  void SetUp() override {
    input = std::make_unique<engine::InputSystem>(*m.run.world);
    ASSERT_TRUE(m.Start()) << m.errors;
    if (GetParam() == Pointer::Finger) {
      engine::WindowOptions phone;
      // A 20:9 screen, opened after the start-up; the two frames let the layout follow the new
      // size before anything is pressed.
      phone.width = 2400;
      phone.height = 1080;
      screen.Open(phone);
      m.Frames(2);
    }
    // Null when another kind of presenter is installed, so its uses are guarded by a check.
    presenter = dynamic_cast<engine::HeadlessAdPresenter*>(engine::Sdks::AdPresenter().get());
  }
  void TearDown() override {
    if (presenter) presenter->SetSecondsOverride(std::nullopt);  // the stand-in outlives the run
  }

  // Presses and releases at the widget's centre; the widget must be the one on top there.
  void Tap(const std::string& path) {
    ASSERT_TRUE(Shows(path, 120)) << path << " is not on screen";  // cells fade in after a delay
    engine::Vector2 at = m.ui.ScreenCenter(path);
    engine::GameObject* target = m.ui.Find(path);
    // The ray has to end on the widget or on something inside it, such as a label on a button. A
    // popup lying over the widget fails here instead of silently taking the press.
    engine::GameObject* hit = engine::EventSystem::Current()->Raycast(at);
    ASSERT_TRUE(hit && hit->transform().IsChildOf(target->transform()))
        << path << " is covered by " << PathOf(hit);
    if (GetParam() == Pointer::Mouse) {
      // The event carries the movement as well as the place, so the last position is kept in mouse
      // between taps.
      engine::Input::Inject(InputEvent::MouseMove(at, at - mouse));
      mouse = at;
      m.Frames(1);
      engine::Input::Inject(InputEvent::MouseButton(0, true, at));
      // Press and release fall in different frames, so the UI sees the button held before it is
      // let go.
      m.Frames(1);
      engine::Input::Inject(InputEvent::MouseButton(0, false, at));
    } else {
      engine::Input::Inject(InputEvent::Touch(InputEvent::Type::TouchBegan, finger, at));
      m.Frames(1);
      engine::Input::Inject(InputEvent::Touch(InputEvent::Type::TouchEnded, finger, at));
      // Each touch gets a new id, so one tap is never taken for the continuation of the last.
      ++finger;
    }
    m.Frames(30);
    // Every fifth change of screen may bring the rectangle ad, which the player closes.
    if (const std::string close = P + "SplashAdPopup/Panel/Close"; path != close && m.ui.IsVisible(close)) {
      ++adsClosed;
      // Goes only one level deep: the inner call's path is the close button itself, which the
      // condition excludes.
      Tap(close);
    }
  }
  void Escape() {
    engine::Input::Inject(InputEvent::Key(engine::KeyCode::Escape, true));
    m.Frames(1);
    engine::Input::Inject(InputEvent::Key(engine::KeyCode::Escape, false));
    m.Frames(30);
  }
  // Polls once a frame and stops as soon as the widget is visible, so the limit costs time only on
  // failure. A widget already showing runs no frame at all.
  bool Shows(const std::string& path, int frames = 300) {
    for (int i = 0; i < frames && !m.ui.IsVisible(path); ++i) m.Frames(1);
    return m.ui.IsVisible(path);
  }
  // The home screen being current is not enough: a popup may still be open over it, or its widgets
  // may not be visible yet.
  bool AtHome() const {
    auto* control = m.Control();
    return control && control->CurrentScreen() &&
           control->CurrentScreen()->ScreenType() == UIScreenType::Home &&
           control->WindowManager()->ActivePopupWindows().empty() &&
           m.ui.IsVisible(W + "HomeWindow/Campaign") && m.ui.IsVisible(W + "TopBar/Bar/Coins/Amount");
  }
  void Walk(const Route& r) {
    SCOPED_TRACE(r.name);
    if (r.before) r.before(m);
    // A fatal failure inside Tap only returns from Tap. The wrapper ends the walk as well, so
    // later taps do not pile up misleading errors.
    for (auto& path : r.taps) ASSERT_NO_FATAL_FAILURE(Tap(path));
    ASSERT_TRUE(Shows(r.shows)) << r.shows;
    for (int i = 0; i < r.escapes; ++i) {
      // For a route with 2 escapes, home must not be reached before the first or the second press,
      // only after it. With 0 the loop is skipped and the taps themselves must have led home.
      ASSERT_FALSE(AtHome()) << "home again after " << i << " of " << r.escapes << " escapes";
      Escape();
    }
    ASSERT_TRUE(AtHome()) << "not back home";
  }

  MenuRun m;
  engine::HeadlessBackend screen;
  // Declared after m, so it is destroyed while the world it refers to still exists.
  std::unique_ptr<engine::InputSystem> input;
  engine::HeadlessAdPresenter* presenter = nullptr;
  engine::Vector2 mouse;
  std::int64_t finger = 1;
  int adsClosed = 0;
};

void Coins(MenuRun& m, int amount) { m.User()->SetSoftCurrency(amount); }

// The routes share one run, so coins, purchases and won levels carry over from one to the next.
// Routes that need a certain balance or progress set it in before; keep that in mind when adding
// or reordering them.
TEST_P(MenuWalkTest, EveryScreenAndPopupIsReachedByPressingAndLeftWithEscape) {
  const std::string bar = W + "TopBar/Bar/";
  const std::string medkits = W + "PackStoreWindow/Scroll/Content/Medkits/Soft";
  const std::vector<Route> routes = {
      {"quit question from the bar", {bar + "Exit"}, P + "ExitGamePopup/Panel/Quit", 1},
      {"weapons", {W + "HomeWindow/Weapons"}, W + "ShopWindow/Actions", 1},
      {"weapons, home through the bar",
       {W + "HomeWindow/Weapons", bar + "Home"},
       W + "HomeWindow/Campaign",
       0},
      {"campaign map", {W + "HomeWindow/Campaign"}, W + "MapWindow/Strip/CardTemplate(Clone)", 1},
      {"a region's levels",
       {W + "HomeWindow/Campaign", W + "MapWindow/Strip/CardTemplate(Clone)"},
       W + "MapWindow/Strip/LevelList/Scroll/Content/LevelTemplate(Clone)",
       1},
      {"talents", {W + "HomeWindow/TalentsBig"}, W + "TalentsWindow/Grid/CellTemplate(Clone)", 1},
      {"talents from the bar", {bar + "Talents"}, W + "TalentsWindow/Grid/CellTemplate(Clone)", 1},
      {"a talent's tooltip",
       {W + "HomeWindow/TalentsBig", W + "TalentsWindow/Grid/CellTemplate(Clone)"},
       W + "TalentsWindow/Info",
       2},  // the tooltip first
      {"the roulette and its upgraded popup",
       {W + "HomeWindow/TalentsBig", W + "TalentsWindow/Upgrade/Soft"},
       P + "TalentUpgradedPopup/Panel/Ok",
       2,
       [](MenuRun& m) { Coins(m, 100000); }},
      {"squad", {W + "HomeWindow/Team"}, W + "TeamWindow/List", 1},
      {"statistics", {W + "HomeWindow/RankingBig"}, W + "StatisticWindow/Tabs", 1},
      {"statistics from the bar", {bar + "Ranking"}, W + "StatisticWindow/Tabs", 1},
      {"profile", {bar + "Profile"}, W + "PlayerInfoWindow/Card", 1},
      {"profile from the badge", {W + "HomeWindow/Badge"}, W + "PlayerInfoWindow/Card", 1},
      {"avatar chooser",
       {bar + "Profile", W + "PlayerInfoWindow/Card/Avatar/Change"},
       P + "AvatarPopup/Panel/Confirm",
       2},
      {"options", {bar + "Options"}, W + "OptionWindow/Panel/Music", 1},
      {"pack store on its coins", {bar + "Coins/Plus"}, W + "PackStoreWindow/Scroll", 1},
      {"pack store on its packages", {bar + "Package"}, W + "PackStoreWindow/Scroll", 1},
      {"pack store from the balance", {bar + "Coins"}, W + "PackStoreWindow/Scroll", 1},
      {"a buy panel and its thanks",
       {bar + "Package", medkits},
       P + "ThanksPopup/Panel/Ok",
       2,
       [](MenuRun& m) { Coins(m, 100000); }},
      {"a buy panel short of coins",
       {bar + "Package", medkits},
       P + "NotEnoughPopup/Panel/Earn",
       2,
       [](MenuRun& m) { Coins(m, 0); }},
      {"a weapon short of coins, and the way to more",
       {W + "ShopWindow/Actions/Buy/Soft", P + "NotEnoughPopup/Panel/Earn"},
       W + "PackStoreWindow/Scroll",
       2,  // the store, then the weapons screen the popup came from
       [this](MenuRun& m) {
         // Emptied before the weapons screen opens, so whatever an earlier route left cannot pay
         // for the weapon.
         Coins(m, 0);
         Tap(W + "HomeWindow/Weapons");
         auto* strip = m.ui.Get<UIWeaponScrollView>(W + "ShopWindow/Strip");
         for (auto& card : strip->Cells())
           if (card && !card->Weapon()->Owned()) {
             // The first weapon not yet owned will do. Selecting it brings up the Buy button that
             // the route's first tap needs.
             card->Select();
             break;
           }
       }},
      {"free coins for a video",
       {bar + "Coins/Plus", W + "PackStoreWindow/Scroll/Content/FreeCoins/Watch"},
       P + "ThanksPopup/Panel/Ok",
       2,
       [this](MenuRun&) {
         // Shortens the video so that the reward arrives within the frames the walk waits for.
         if (presenter) presenter->SetSecondsOverride(0.2f);
       }},
      {"daily bonus",
       {W + "HomeWindow/Daily"},
       W + "DailyBonusWindow/Cards/Day1",
       1,
       [this](MenuRun& m) {
         m.User()->Regions()[0]->SetCurrentLevel(5);  // the bonus opens after the fifth level
         Tap(W + "TopBar/Bar/Options");               // home shows again, with the pin unlocked
         Escape();
       }},
      {"a weapon lent for a video",
       {W + "HomeWindow/Campaign", W + "MapWindow/WeaponTry/Button"},
       W + "MapWindow/WeaponTry/Button/Rewarded",
       1,
       [this](MenuRun& m) {
         if (presenter) presenter->SetSecondsOverride(0.2f);
         // The offer comes after a number of levels played.
         m.User()->Regions()[0]->SetCurrentLevel(10);
         auto& offer = App::Offers()->WeaponTry();
         // Counts levels as played until the offer is ready. The limit of 100 keeps the test from
         // hanging if it never becomes ready; the missing button then fails the walk.
         for (int i = 0; i < 100 && !offer.CanShowOffer(); ++i) offer.OnLevelLoaded();
       }},
  };
  // Stops at the first failing route, since the next one could not count on starting from home.
  for (auto& r : routes) ASSERT_NO_FATAL_FAILURE(Walk(r));
  // Escape on the home screen itself asks before quitting.
  Escape();
  EXPECT_TRUE(m.ui.IsVisible(P + "ExitGamePopup/Panel/Stay"));
  Escape();
  EXPECT_TRUE(AtHome());
  // At least one rectangle ad must have come up, or the closing branch in Tap was never exercised.
  EXPECT_GT(adsClosed, 0);
}

TEST_P(MenuWalkTest, ALevelPickedOnTheMapLoadsThroughTheLoadingScreen) {
  ASSERT_NO_FATAL_FAILURE(Tap(W + "HomeWindow/Campaign"));
  ASSERT_NO_FATAL_FAILURE(Tap(W + "MapWindow/Strip/CardTemplate(Clone)"));
  ASSERT_TRUE(Shows(W + "MapWindow/Start"));
  ASSERT_NO_FATAL_FAILURE(Tap(W + "MapWindow/Start"));
  bool loadingSeen = false;
  ASSERT_TRUE(m.run.FramesUntil([&] {
    // Remembered across frames, because the loading screen is gone again by the time the wait
    // ends. The wait itself needs the level state, no scene still loading and no loading screen
    // left.
    loadingSeen = loadingSeen || engine::FindObjectOfType<UILoading>() != nullptr;
    return App::State() == OVFramework::Framework::AppState::Level && !m.run.world->Scenes().IsLoading() &&
           engine::FindObjectOfType<UILoading>() == nullptr;
  }));
  EXPECT_TRUE(loadingSeen);
  EXPECT_EQ(m.User()->Regions().Selected(), m.User()->Regions()[0]);
  // No level was picked by hand, so Start takes the first one of a fresh profile, index 0.
  EXPECT_EQ(m.User()->Regions()[0]->SelecetdLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pointers, MenuWalkTest, ::testing::Values(Pointer::Mouse, Pointer::Finger),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, hence
                           // 16by9.
                           return info.param == Pointer::Mouse ? "MouseOn16by9" : "FingerOnAPhone";
                         });

}  // namespace
