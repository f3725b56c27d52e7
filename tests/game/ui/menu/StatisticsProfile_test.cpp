// The leaderboards and the profile screen through the real start-up, logged in to the fake backend
// on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "engine/render/Screen.h"
#include "engine/ui/InputField.h"
#include "game/core/App.h"
#include "game/model/Inventory.h"
#include "game/model/ProfileData.h"
#include "game/model/StatisticManager.h"
#include "game/ui/level/UISelectWeaponItem.h"
#include "game/ui/menu/UIPlayerInfoWindow.h"
#include "game/ui/menu/UIStatisticWindow.h"
#include "tests/game/ui/menu/MenuRun.h"
#include "tools/fakebackend/FakeBackend.h"

namespace {

using fakebackend::FakeBackend;
using menu_test::MenuRun;
using OVFramework::Framework::App;

// The game's own client finds the fake backend through the environment while this lives.
struct BackendEnv {
  // The server starts before its address is read. Environment variables belong to the whole
  // process, so two of these alive at once would overwrite each other's values.
  BackendEnv() {
    started = server.Start();
    ::setenv("VARDOSK_TITLE_ID", server.TitleId().c_str(), 1);
    ::setenv("VARDOSK_BACKEND_URL", server.BaseUrl().c_str(), 1);
  }
  // Without this, a later test in the same process that builds a plain MenuRun to be offline would
  // find the old address.
  ~BackendEnv() {
    ::unsetenv("VARDOSK_TITLE_ID");
    ::unsetenv("VARDOSK_BACKEND_URL");
  }
  FakeBackend server;
  bool started = false;
};

// The start-up with the login done.
struct OnlineMenu {
  // Gives false if the server or the menu did not start, or if the login did not finish while
  // frames were run. An id that is no longer empty is the sign of a finished login.
  bool Start() {
    if (!env.started || !m.Start()) return false;
    return m.run.FramesUntil([&] {
      PlayerProfile* p = m.User()->Profile();
      return p && !p->Id().empty();
    });
  }
  // Valid after Start has returned true; before that the profile may be null or its id empty.
  std::string OwnId() { return m.User()->Profile()->Id(); }
  // Must stay declared before m. Members are built in this order and destroyed in reverse, so the
  // environment is set before the menu exists and cleared after it is gone.
  BackendEnv env;
  MenuRun m;
};

bool Visible(MenuRun& m, const std::string& path) { return m.ui.IsVisible(m.Window(path)); }

TEST(LeaderboardScreenTest, RankIconsFollowThePosition) {
  // The values sit on both sides of each boundary: places 1 to 3 have an icon each, 4 to 10 share
  // one, and 11 onwards share the last. Zero and negative places mean no rank and give -1.
  struct Case {
    int position, icon;
  } cases[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {10, 3}, {11, 4}, {250, 4}};
  for (const auto& c : cases) EXPECT_EQ(UIStatisicRankItem::IconIndex(c.position), c.icon) << c.position;
}

TEST(LeaderboardScreenTest, TheBoardShowsPlacesNamesFlagsAndTheOwnRow) {
  OnlineMenu o;
  ASSERT_TRUE(o.Start()) << o.m.errors;
  MenuRun& m = o.m;
  FakeBackend& server = o.env.server;
  // Eleven other players and the player: 12 rows, the player seventh.
  const int values[] = {900, 800, 700, 600, 500, 400, 250, 200, 150, 100, 50};
  for (int i = 0; i < 11; ++i) {
    // i counts from 0, so the nameless rival lands in row 5 and the one with markup in row 6. The
    // odd avatars and countries go to rows 1 to 3: a known code, an unknown pair of letters, and
    // text shaped like a path.
    std::string name = i == 4 ? "" : i == 5 ? "<color=red>Bob</color>" : "Rival" + std::to_string(i + 1);
    std::string avatar = i == 1 ? "7" : i == 2 ? "abc" : "2";
    std::string country = i == 0 ? "US" : i == 1 ? "ZZ" : i == 2 ? "../x" : "";
    std::string id = server.AddPlayer("rival" + std::to_string(i), name, avatar, country);
    server.SetStatistic(id, "EnemyKilled", values[i]);
  }
  // Six rivals score 400 or more and five score 250 or less, so 300 puts the player seventh of
  // twelve.
  server.SetStatistic(o.OwnId(), "EnemyKilled", 300);

  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Ranking")));
  auto* window = m.ui.Get<UIStatisticWindow>(m.Window("StatisticWindow"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Visible(m, "StatisticWindow"));
  EXPECT_EQ(m.ui.TextOf(m.Window("StatisticWindow/Tabs/Kills/Label")), "Enemies killed");
  // The table appears when the answer has come in, so this waits for it instead of running a fixed
  // number of frames.
  ASSERT_TRUE(m.run.FramesUntil([&] { return Visible(m, "StatisticWindow/Table/Scroll"); }));
  EXPECT_FALSE(Visible(m, "StatisticWindow/Table/Loading"));
  EXPECT_FALSE(Visible(m, "StatisticWindow/Table/Empty"));
  m.Frames(10);
  ASSERT_EQ(window->RankItems().size(), 12u);

  // Child names in the order of the values IconIndex returns, so that k below can be compared with
  // the expected icon.
  const char* icons[] = {"Gold", "Silver", "Bronze", "Top10", "Others"};
  for (int i = 0; i < 12; ++i) {
    UIStatisicRankItem* row = window->RankItems()[static_cast<std::size_t>(i)].get();
    ASSERT_NE(row->Data(), nullptr);
    int place = i + 1;
    EXPECT_EQ(row->Data()->Position, place);
    // Worked out here without IconIndex, so that a mistake there can't hide itself. Place 3 gives
    // 2, place 10 gives 3 and place 11 gives 4.
    int icon = place <= 3 ? place - 1 : place <= 10 ? 3 : 4;
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(row->gameObject().transform().Find(icons[k])->gameObject().ActiveSelf(), k == icon)
          << "row " << place << " icon " << icons[k];
    // The first three rows show their medal alone; the number appears from fourth place on.
    EXPECT_EQ(row->_rankText->gameObject().ActiveSelf(), place > 3) << place;
    if (place > 3) {
      EXPECT_EQ(row->_rankText->GetText(), std::to_string(place));
    }
    EXPECT_EQ(row->_myObject->ActiveSelf(), place == 7) << place;
  }
  auto row = [&](int place) { return window->RankItems()[static_cast<std::size_t>(place - 1)].get(); };
  EXPECT_EQ(row(1)->_name->GetText(), "Rival1");
  EXPECT_EQ(row(1)->_pointValue->GetText(), "900");
  // Outside data: a flag only for a known two-letter code; markup in a name shows as typed.
  EXPECT_TRUE(row(1)->_countryFlag->gameObject().ActiveSelf());
  EXPECT_NE(row(1)->_countryFlag->GetSprite(), nullptr);
  EXPECT_FALSE(row(2)->_countryFlag->gameObject().ActiveSelf());
  EXPECT_FALSE(row(3)->_countryFlag->gameObject().ActiveSelf());
  EXPECT_EQ(row(6)->_name->GetText(), "<color=red>Bob</color>");
  EXPECT_FALSE(row(6)->_name->SupportRichText());
  // The digits of a made-up name are not fixed, so the pattern is checked. regex_match has to
  // cover the whole text, which rules out anything before or after it.
  EXPECT_TRUE(std::regex_match(row(5)->_name->GetText(), std::regex("Player[0-9]{5,6}")))
      << row(5)->_name->GetText();
  // An avatar index outside the pictures shows the first; the player's row shows the own avatar.
  const auto& avatars = m.User()->Avatars();
  // Row 2 was given avatar "7". Indices count from 0, so this check holds while there are at most
  // seven pictures; with more, the rival needs a higher index.
  EXPECT_EQ(row(2)->_avatar->GetSprite(), avatars.front());
  EXPECT_EQ(row(7)->_avatar->GetSprite(), m.User()->GetAvatar(m.User()->Profile()->AvatarIndex()));
  EXPECT_EQ(row(7)->_name->GetText(), m.User()->Profile()->DisplayName());

  // The own row under the table.
  auto* mine = m.ui.Get<UIStatisicRankItem>(m.Window("StatisticWindow/Table/MyRow"));
  // This row is separate from row 7 of the table and has to be filled on its own.
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Data()->Position, 7);
  EXPECT_EQ(mine->_rankText->GetText(), "7");
  EXPECT_EQ(mine->_pointValue->GetText(), "300");
  EXPECT_TRUE(mine->_myObject->ActiveSelf());

  engine::CapturedFrame frame;
  ASSERT_TRUE(m.Capture(frame, "statistics"));
  // The capture call must succeed everywhere, but its pixels are checked just where offscreen
  // drawing is available.
  if (engine::OffscreenRenderingAvailable()) {
    // The winner's row in its gold, with the name and score written on it.
    auto gold = [](engine::Color32 c) { return c.r > 70 && c.r < 110 && c.g > 55 && c.g < 95 && c.b < 50; };
    auto light = [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    // A fraction suits the background, which should fill most of its box, and a count suits the
    // thin letters over it. Both boxes are fixed pixel positions, so moving the table in the
    // layout means changing them.
    EXPECT_GT(frame.Fraction(640, 258, 1000, 296, gold), 0.6f);
    EXPECT_GT(frame.Count(550, 258, 700, 296, light), 100);
  }

  // Tabs: another statistic asks the backend; coming back within the cache's life does not; the
  // refresh button does.
  int asked = server.Requests(FakeBackend::Call::GetLeaderboard);
  ASSERT_TRUE(m.Tap(m.Window("StatisticWindow/Tabs/Headshots")));
  // Waits for the loading sign to go and not for the table, because an empty board never shows the
  // table.
  ASSERT_TRUE(m.run.FramesUntil([&] { return !Visible(m, "StatisticWindow/Table/Loading"); }));
  EXPECT_EQ(server.Requests(FakeBackend::Call::GetLeaderboard), asked + 1);
  EXPECT_TRUE(Visible(m, "StatisticWindow/Table/Empty"));  // nobody has headshots
  ASSERT_TRUE(m.Tap(m.Window("StatisticWindow/Tabs/Kills")));
  // A few frames give an unwanted request the time to reach the server before the count is
  // compared. It stays at asked + 1, so the kills board came from the cache.
  m.Frames(5);
  EXPECT_EQ(server.Requests(FakeBackend::Call::GetLeaderboard), asked + 1);
  EXPECT_TRUE(Visible(m, "StatisticWindow/Table/Scroll"));
  ASSERT_TRUE(m.Tap(m.Window("StatisticWindow/Table/Columns/Refresh")));
  // The server counts the call before its answer has reached the screen, hence the second wait for
  // the table.
  ASSERT_TRUE(
      m.run.FramesUntil([&] { return server.Requests(FakeBackend::Call::GetLeaderboard) == asked + 2; }));
  ASSERT_TRUE(m.run.FramesUntil([&] { return Visible(m, "StatisticWindow/Table/Scroll"); }));

  m.ui.Back();
  m.Frames(20);
  EXPECT_TRUE(Visible(m, "HomeWindow"));
}

TEST(LeaderboardScreenTest, OfflineTheBoardIsEmptyAndThePlayerHasNoRank) {
  // No BackendEnv is made here, so the menu starts without a login and the board has nothing to
  // show.
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/RankingBig")));
  ASSERT_TRUE(Visible(m, "StatisticWindow"));
  m.Frames(5);
  EXPECT_TRUE(Visible(m, "StatisticWindow/Table/Empty"));
  EXPECT_FALSE(Visible(m, "StatisticWindow/Table/Loading"));
  EXPECT_FALSE(Visible(m, "StatisticWindow/Table/Scroll"));
  EXPECT_EQ(m.ui.TextOf(m.Window("StatisticWindow/Tabs/Mine/Rank")), "-");
  auto* mine = m.ui.Get<UIStatisicRankItem>(m.Window("StatisticWindow/Table/MyRow"));
  ASSERT_NE(mine, nullptr);
  // With no rank there is neither an icon nor a number, unlike places 1 to 3, which hide just the
  // number.
  for (const auto& icon : mine->_rankIcons) EXPECT_FALSE(icon->ActiveSelf());
  EXPECT_FALSE(mine->_rankText->gameObject().ActiveSelf());
  // The kills label counts the profile's own kills.
  m.User()->SetEnemyKilled(1234);
  // The label is checked after leaving and reopening the screen, which is when it has to pick up
  // the new count. 1234 is shown with a thousands separator.
  ASSERT_TRUE(m.Tap(m.Window("StatisticWindow/Header/Back")));
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/RankingBig")));
  EXPECT_EQ(m.ui.TextOf(m.Window("StatisticWindow/Tabs/Mine/Kills")), "1,234");
}

TEST(LeaderboardScreenTest, AnAnswerAfterTheScreenClosedIsDroppedAndAskedForAgainOnReturn) {
  OnlineMenu o;
  ASSERT_TRUE(o.Start()) << o.m.errors;
  MenuRun& m = o.m;
  FakeBackend& server = o.env.server;
  std::string id = server.AddPlayer("rival", "Rival");
  server.SetStatistic(id, "EnemyKilled", 10);
  server.SetStatistic(o.OwnId(), "EnemyKilled", 5);
  // The player's place then comes only with the board, which the backend holds back.
  server.InjectError(FakeBackend::Call::GetLeaderboardAroundPlayer, 1000);
  // The held answer leaves time to close the screen while the loading sign is still up.
  server.SetDelay(std::chrono::milliseconds(300));
  server.InjectTransportFault(FakeBackend::Call::GetLeaderboard, FakeBackend::TransportFault::Delay, 1);
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Ranking")));
  ASSERT_TRUE(Visible(m, "StatisticWindow/Table/Loading"));
  m.ui.Back();
  m.Frames(20);
  // The test means nothing if the screen is still open when the answer comes, so this stops it at
  // once.
  ASSERT_FALSE(Visible(m, "StatisticWindow"));
  auto* window = m.ui.Get<UIStatisticWindow>(m.Window("StatisticWindow"));
  auto* kills = m.User()->StatisticKills();
  // The rival has 10 and the player 5, so rank 2 shows that the board was taken in. The failing
  // around-player call can't have supplied it.
  ASSERT_TRUE(m.run.FramesUntil([&] { return kills->Rank() == 2; }));  // the board arrived
  m.Frames(2);
  // The late answer updated the statistic, but it must neither build rows in the closed window nor
  // open it again.
  EXPECT_TRUE(window->RankItems().empty());
  EXPECT_FALSE(window->gameObject().ActiveSelf());
  // Coming back, the board the answer brought is shown rather than a wait that never ends.
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Ranking")));
  ASSERT_TRUE(m.run.FramesUntil([&] { return Visible(m, "StatisticWindow/Table/Scroll"); }));
  EXPECT_FALSE(Visible(m, "StatisticWindow/Table/Loading"));
  EXPECT_EQ(window->RankItems().size(), 2u);
}

TEST(LeaderboardScreenTest, ALateAnswerForAnotherTabLeavesTheTableAlone) {
  OnlineMenu o;
  ASSERT_TRUE(o.Start()) << o.m.errors;
  MenuRun& m = o.m;
  FakeBackend& server = o.env.server;
  std::string id = server.AddPlayer("rival", "Rival");
  server.SetStatistic(id, "EnemyKilled", 10);
  server.SetStatistic(o.OwnId(), "EnemyKilled", 5);
  // The player's place then comes only with the kills board, which the backend holds back.
  server.InjectError(FakeBackend::Call::GetLeaderboardAroundPlayer, 1000);
  // The kills answer has to be slow enough for the headshots request to be sent, answered and
  // shown as empty before it arrives.
  server.SetDelay(std::chrono::milliseconds(400));
  server.InjectTransportFault(FakeBackend::Call::GetLeaderboard, FakeBackend::TransportFault::Delay, 1);
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Ranking")));
  ASSERT_TRUE(m.Tap(m.Window("StatisticWindow/Tabs/Headshots")));
  auto* window = m.ui.Get<UIStatisticWindow>(m.Window("StatisticWindow"));
  ASSERT_TRUE(m.run.FramesUntil([&] { return Visible(m, "StatisticWindow/Table/Empty"); }));  // nobody
  auto* kills = m.User()->StatisticKills();
  ASSERT_TRUE(m.run.FramesUntil([&] { return kills->Rank() == 2; }));  // the kills board arrived
  m.Frames(2);
  // The kills statistic now has its rank, yet the window still belongs to headshots. Filling the
  // table from whichever answer came last would put two kills rows under the wrong tab.
  EXPECT_EQ(window->Current(), m.User()->StatisticHeadShot());
  EXPECT_TRUE(Visible(m, "StatisticWindow/Table/Empty"));
  EXPECT_FALSE(Visible(m, "StatisticWindow/Table/Scroll"));
  EXPECT_TRUE(window->RankItems().empty());
}

// Names typed by the player.
TEST(ProfileScreenTest, TypedNamesAreTrimmedClampedAndCleaned) {
  // An empty sent means that the name is refused. A control or invisible character refuses the
  // whole name instead of being removed from it, so "Tab\there" gives nothing and not "Tabhere".
  // When adding cases, note that a \x escape takes in every hex digit after it, so the text that
  // follows must not start with a digit or a letter from a to f.
  struct Case {
    const char* typed;
    const char* sent;
  } cases[] = {
      {"Ana", "Ana"},
      {"   Ana Lee  ", "Ana Lee"},
      {"", ""},
      {"     ", ""},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
      {"abcdefghijklmnopqrs  tuv", "abcdefghijklmnopqrs"},  // no trailing space after the cut
      {"Zoë 李小龍", "Zoë 李小龍"},
      {"ééééééééééééééééééééééé", "éééééééééééééééééééé"},  // 20 characters, 40 bytes
      {"<b>Max</b>", "<b>Max</b>"},                         // shown as typed elsewhere
      {"Tab\there", ""},
      {"new\nline", ""},
      {"bell\x07", ""},
      {"\xC2\x85next", ""},           // a C1 control
      {"\xE2\x80\xAEreversed", ""},   // a right-to-left override
      {"zero\xE2\x80\x8Bwidth", ""},  // a zero-width space
      {"bad\xFF\xFEutf8", ""},
  };
  // The cut comes at 20 characters and trimming follows it. In the case with two inner spaces, "s"
  // is the 19th character and a space the 20th, so the cut leaves a trailing space and 19 letters
  // remain.
  for (const auto& c : cases) EXPECT_EQ(UIPlayerInfoWindow::CleanName(c.typed), c.sent) << c.typed;
}

TEST(ProfileScreenTest, OfflineTheIdIsTheDevicesAndANameChangeIsUndone) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  PlayerProfile* profile = m.User()->Profile();
  // Makes sure that no login happened. With this id empty, the screen shows App::UserId() instead.
  ASSERT_TRUE(profile->Id().empty());
  std::string before = profile->DisplayName();
  // The badge on the home screen shows the player and opens the profile.
  EXPECT_EQ(m.ui.TextOf(m.Window("HomeWindow/Badge/Name")), before);
  ASSERT_TRUE(m.Tap(m.Window("HomeWindow/Badge")));
  ASSERT_TRUE(Visible(m, "PlayerInfoWindow"));
  EXPECT_EQ(m.ui.TextOf(m.Window("PlayerInfoWindow/Card/Id/Value")), App::UserId());
  EXPECT_FALSE(App::UserId().empty());
  auto* field = m.ui.Get<engine::InputField>(m.Window("PlayerInfoWindow/Card/Name/Field"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetText(), before);
  // The backend cannot take it: the stored name comes back.
  ASSERT_TRUE(m.ui.Click(m.Window("PlayerInfoWindow/Card/Name/Field")));
  // Selecting everything makes the typed text replace the old name instead of being added to it.
  field->SelectAll();
  m.ui.Type("Someone Else");
  // Leaving the field is what submits the name, so nothing is sent while the player is still
  // typing.
  field->DeactivateInputField();
  m.Frames(3);
  EXPECT_EQ(profile->DisplayName(), before);
  EXPECT_EQ(field->GetText(), before);

  // Escape closes the avatar chooser, then the screen.
  ASSERT_TRUE(m.Tap(m.Window("PlayerInfoWindow/Card/Avatar/Change")));
  ASSERT_TRUE(m.ui.IsVisible(m.Popup("AvatarPopup/Panel")));
  // The chooser lies above the screen, so the first press takes the chooser and leaves the profile
  // open; the second goes home.
  m.ui.Back();
  m.Frames(20);
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("AvatarPopup")));
  EXPECT_TRUE(Visible(m, "PlayerInfoWindow"));
  m.ui.Back();
  m.Frames(20);
  EXPECT_TRUE(Visible(m, "HomeWindow"));
}

TEST(ProfileScreenTest, NameCopyAndAvatarReachTheBackend) {
  OnlineMenu o;
  ASSERT_TRUE(o.Start()) << o.m.errors;
  MenuRun& m = o.m;
  FakeBackend& server = o.env.server;
  PlayerProfile* profile = m.User()->Profile();
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Profile")));
  ASSERT_TRUE(Visible(m, "PlayerInfoWindow"));
  EXPECT_EQ(m.ui.TextOf(m.Window("PlayerInfoWindow/Card/Id/Value")), o.OwnId());
  auto* field = m.ui.Get<engine::InputField>(m.Window("PlayerInfoWindow/Card/Name/Field"));
  ASSERT_NE(field, nullptr);

  // An empty name changes nothing.
  std::string before = profile->DisplayName();
  // Counted before the edit, so that the check below proves that no request was sent, and not just
  // that the name stayed the same.
  int renames = server.Requests(FakeBackend::Call::UpdateUserTitleDisplayName);
  ASSERT_TRUE(m.ui.Click(m.Window("PlayerInfoWindow/Card/Name/Field")));
  field->SetText("");
  field->DeactivateInputField();
  m.Frames(3);
  EXPECT_EQ(field->GetText(), before);
  EXPECT_EQ(server.Requests(FakeBackend::Call::UpdateUserTitleDisplayName), renames);

  // A typed name: sent trimmed, stored when the backend took it, its length counted in characters.
  ASSERT_TRUE(m.ui.Click(m.Window("PlayerInfoWindow/Card/Name/Field")));
  field->SelectAll();
  m.ui.Type("  Zoë Kraft ");
  field->DeactivateInputField();
  // Waits on the profile and not on the field, because the field holds the typed text before the
  // backend has accepted it.
  ASSERT_TRUE(m.run.FramesUntil([&] { return profile->DisplayName() == "Zoë Kraft"; }));
  EXPECT_EQ(server.DisplayName(o.OwnId()), "Zoë Kraft");
  // "Zoë Kraft" is 9 characters but 10 bytes in UTF-8, so a byte count would show 10/20.
  EXPECT_EQ(m.ui.TextOf(m.Window("PlayerInfoWindow/Card/Name/Length")), "9/20");
  EXPECT_EQ(field->GetText(), "Zoë Kraft");

  // The copy button puts the id on the clipboard and says so until the screen closes.
  EXPECT_FALSE(Visible(m, "PlayerInfoWindow/Card/Id/Copied"));
  ASSERT_TRUE(m.Tap(m.Window("PlayerInfoWindow/Card/Id/Copy")));
  EXPECT_EQ(engine::Clipboard::Text(), o.OwnId());
  EXPECT_TRUE(Visible(m, "PlayerInfoWindow/Card/Id/Copied"));

  // The chooser highlights the avatar in use; leaving it unconfirmed changes nothing.
  int avatar = profile->AvatarIndex();
  // The next picture, wrapping from the last index to 0. It differs from the current one as long
  // as there are at least two pictures.
  int other = (avatar + 1) % static_cast<int>(m.User()->Avatars().size());
  ASSERT_TRUE(m.Tap(m.Window("PlayerInfoWindow/Card/Avatar/Change")));
  auto* chooser = m.ui.Get<UISelectedAvatarPopup>(m.Popup("AvatarPopup"));
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(m.ui.IsVisible(m.Popup("AvatarPopup/Panel")));
  ASSERT_EQ(chooser->Items().size(), m.User()->Avatars().size());
  engine::CapturedFrame avatars;
  ASSERT_TRUE(m.Capture(avatars, "avatars"));
  // Comparing both sides for every item proves that the current avatar is marked and that no other
  // is.
  for (const auto& item : chooser->Items()) EXPECT_EQ(item->Selected(), item->Index() == avatar);
  chooser->Items()[static_cast<std::size_t>(other)]->OnButtonClick();
  EXPECT_TRUE(chooser->Items()[static_cast<std::size_t>(other)]->Selected());
  ASSERT_TRUE(m.Tap(m.Popup("AvatarPopup/Panel/Close")));
  EXPECT_EQ(profile->AvatarIndex(), avatar);
  ASSERT_TRUE(m.Tap(m.Window("PlayerInfoWindow/Card/Avatar/Change")));
  // The items are kept between openings, so the highlight has to be set again from the profile;
  // otherwise the abandoned choice would still be marked.
  EXPECT_EQ(chooser->Items().size(), m.User()->Avatars().size());  // built once
  EXPECT_TRUE(chooser->Items()[static_cast<std::size_t>(avatar)]->Selected());
  EXPECT_FALSE(chooser->Items()[static_cast<std::size_t>(other)]->Selected());
  // Confirmed: the profile takes it once the backend has it, and the screen shows it.
  chooser->Items()[static_cast<std::size_t>(other)]->OnButtonClick();
  ASSERT_TRUE(m.Tap(m.Popup("AvatarPopup/Panel/Confirm")));
  ASSERT_TRUE(m.run.FramesUntil([&] { return profile->AvatarIndex() == other; }));
  // The backend keeps the picture's index as text in its avatar field, the same form the
  // leaderboard rivals use.
  EXPECT_EQ(server.AvatarUrl(o.OwnId()), std::to_string(other));
  m.Frames(2);
  EXPECT_EQ(m.ui.Get<engine::Image>(m.Window("PlayerInfoWindow/Card/Avatar/Picture"))->GetSprite(),
            m.User()->GetAvatar(other));

  engine::CapturedFrame frame;
  ASSERT_TRUE(m.Capture(frame, "profile"));

  // Leaving and coming back hides the copied notice.
  m.ui.Back();
  m.Frames(20);
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Profile")));
  EXPECT_FALSE(Visible(m, "PlayerInfoWindow/Card/Id/Copied"));
}

TEST(ProfileScreenTest, OwnedWeaponsComeFirst) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  const auto& all = App::Inventory()->AllWeapons();
  ASSERT_GE(all.size(), 3u);
  WeaponData* last = all.back();
  // If the last weapon were already owned, the change below would do nothing and the ordering
  // would go untested.
  ASSERT_FALSE(last->Owned());
  last->SetAmount(1);  // owned, though last in the catalogue
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Profile")));
  auto* list = m.ui.Get<UIPlayerInfoWeapons>(m.Window("PlayerInfoWindow/Weapons/Grid"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items().size(), all.size());
  // Set at the first weapon not owned; an owned one found after that breaks the order.
  bool seenNotOwned = false;
  std::size_t owned = 0;
  for (const auto& item : list->Items()) {
    ASSERT_NE(item->Data(), nullptr);
    if (item->Data()->Owned()) {
      EXPECT_FALSE(seenNotOwned) << "an owned weapon after one not owned";
      ++owned;
    } else {
      seenNotOwned = true;
    }
  }
  // At least the weapon granted above and one that the player had from the start. With a single
  // owned weapon, the order among owned ones would not be tested.
  EXPECT_GE(owned, 2u);
  // The last weapon of the catalogue is also last among the owned ones, just before the first one
  // not owned.
  EXPECT_TRUE(list->Items()[owned - 1]->Data() == last);
  // Rebuilt on every visit, not added to.
  m.ui.Back();
  m.Frames(20);
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Profile")));
  EXPECT_EQ(list->Items().size(), all.size());
  m.Frames(2);
  // The item list could be right while old objects still hang under the grid, so the children are
  // counted as well, after two more frames.
  EXPECT_EQ(list->gameObject().transform().ChildCount(), static_cast<int>(all.size()));
}

}  // namespace
