/*
 * Runs statistics, leaderboards and title data from the manager through the fake and back. Every
 * test starts logged in with two statistics defined; it then either fills the fake's tables and
 * checks what the client makes of them, or wraps hand-written data with Ok and injects it as the
 * answer. On the way the client counts positions from one, clamps numbers that are too large and
 * refuses wrong types. The later tests settle which errors end the login and which leave it alone.
 */
#include <limits>

#include "game/core/AppDateTime.h"
#include "tests/game/backend/BackendFixture.h"

namespace backendtest {
namespace {

using OVFramework::Core::AppDateTime;
using OVFramework::Core::DateTime;
using OVFramework::Core::DateTimeKind;

// Puts data into a success envelope. The text is pasted in as it is, so it must be valid JSON; the
// envelope itself has to pass, or a test would fail before reaching the field it is about.
std::string Ok(const std::string& data) { return R"({"code":200,"status":"OK","data":)" + data + "}"; }

class StatisticsTest : public BackendTest {
 public:
  void SetUp() override {
    LogIn();
    // One statistic adds up and the other keeps the newest value, so the same series of
    // submissions ends differently for each.
    fake.DefineStatistic("Kills", FakeBackend::Aggregation::Sum);
    fake.DefineStatistic("TalentScore", FakeBackend::Aggregation::Last);
  }
  // The time source is shared by the whole process. Resetting it here also covers tests that stop
  // early at a failed assertion.
  void TearDown() override { AppDateTime::SetSource({}); }

  // Waits before it returns, because the callback writes into the local result.
  Result Submit(std::vector<PlayFabStatisticInfo> statistics) {
    Result result;
    manager->ClientUpdateStatistic(statistics, result.Plain());
    EXPECT_TRUE(Wait(result));
    return result;
  }
};

// Kills adds up to 5 + 5 = 10, while TalentScore goes from 15 to 18 and stays there instead of
// reaching 33.
TEST_F(StatisticsTest, SubmissionsFollowEachStatisticsAggregation) {
  EXPECT_TRUE(Submit({{"Kills", 5, 0}, {"TalentScore", 15, 3}}).ok);
  EXPECT_TRUE(Submit({{"Kills", 5, 0}, {"TalentScore", 18, 0}}).ok);
  EXPECT_EQ(fake.Statistic(OwnId(), "Kills"), 10);
  EXPECT_EQ(fake.Statistic(OwnId(), "TalentScore"), 18);
  auto sent = fake.LastRequest(Call::UpdatePlayerStatistics)["Statistics"];
  // The comparison is exact, so it also shows that the third member of each entry is not sent.
  EXPECT_EQ(sent, nlohmann::json::parse(R"([{"StatisticName":"Kills","Value":5},
                                            {"StatisticName":"TalentScore","Value":18}])"));
}

// An empty list is a success and an empty name is InvalidParams. Both are answered before the call
// returns, so calls is checked without waiting.
TEST_F(StatisticsTest, NothingToSubmitSucceedsWithoutARequest) {
  Result empty;
  manager->ClientUpdateStatistic({}, empty.Plain());
  EXPECT_EQ(empty.calls, 1);
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.error, "");
  Result unnamed;
  manager->ClientUpdateStatistic("", 3, unnamed.Plain());
  EXPECT_EQ(unnamed.calls, 1);
  EXPECT_EQ(unnamed.error, "InvalidParams");
  // Leaving out the callback must be possible on the failure path too.
  manager->ClientUpdateStatistic("", 3, nullptr);
  EXPECT_EQ(fake.Requests(Call::UpdatePlayerStatistics), 0);

  Result one;
  manager->ClientUpdateStatistic("Kills", 4, one.Plain());
  ASSERT_TRUE(Wait(one));
  EXPECT_TRUE(one.ok);
  EXPECT_EQ(fake.Statistic(OwnId(), "Kills"), 4);
}

TEST_F(StatisticsTest, TopLeaderboard) {
  // A fixed clock makes UpdatedDateTime predictable, as it is expected to equal the local time and
  // not a value from the backend.
  AppDateTime::SetSource([] { return DateTime(2030, 4, 5, 6, 7, 8, 0, DateTimeKind::Utc); });
  std::string anna = fake.AddPlayer("a", "Anna", "3", "DE");
  std::string bo = fake.AddPlayer("b", "Bo", "", "");
  // The values are set out of order, so the ranking of Anna 40, own player 30 and Bo 25 has to
  // come from sorting.
  fake.SetStatistic(anna, "Kills", 40);
  fake.SetStatistic(bo, "Kills", 25);
  fake.SetStatistic(OwnId(), "Kills", 30);
  fake.SetStatisticVersion("Kills", 4);
  fake.SetStatisticNextReset("Kills", "2030-05-01T00:00:00Z");

  Result top;
  manager->ClientGetStatistic("Kills", top.Stat(), 100, 0);
  ASSERT_TRUE(Wait(top));
  ASSERT_TRUE(top.ok) << top.error;
  ASSERT_NE(top.statistic, nullptr);
  const auto& board = *top.statistic;
  EXPECT_EQ(board.StatisticName, "Kills");
  EXPECT_EQ(board.Version, 4);
  EXPECT_EQ(board.NextResetDateTime, DateTime(2030, 5, 1, DateTimeKind::Utc));
  EXPECT_EQ(board.UpdatedDateTime, DateTime(2030, 4, 5, 6, 7, 8, 0, DateTimeKind::Utc));
  ASSERT_EQ(board.StatisticPlayers.size(), 3u);
  const auto& first = board.StatisticPlayers[0];
  EXPECT_EQ(first.PlayFabId, anna);
  EXPECT_EQ(first.DisplayName, "Anna");
  EXPECT_EQ(first.Value, 40);
  // The backend counts from 0 and the client from 1.
  EXPECT_EQ(first.Position, 1);
  EXPECT_EQ(first.AvatarUrl, "3");
  EXPECT_EQ(first.CountryCode, "DE");
  EXPECT_EQ(board.StatisticPlayers[1].PlayFabId, OwnId());
  EXPECT_EQ(board.StatisticPlayers[1].Position, 2);
  EXPECT_EQ(board.StatisticPlayers[2].Position, 3);
  EXPECT_EQ(board.StatisticPlayers[2].CountryCode, "");

  auto sent = fake.LastRequest(Call::GetLeaderboard);
  EXPECT_EQ(sent["StatisticName"], "Kills");
  EXPECT_EQ(sent["StartPosition"], 0);
  EXPECT_EQ(sent["MaxResultsCount"], 100);
  // Locations are part of the profile and must be asked for; CountryCode is read from them.
  EXPECT_EQ(sent["ProfileConstraints"]["ShowLocations"], true);

  Result window;
  // One row starting at offset 2. Its position is still 3, so it is counted over the whole board
  // and not within the window.
  manager->ClientGetStatistic("Kills", window.Stat(), 1, 2);
  ASSERT_TRUE(Wait(window));
  ASSERT_EQ(window.statistic->StatisticPlayers.size(), 1u);
  EXPECT_EQ(window.statistic->StatisticPlayers[0].PlayFabId, bo);
  EXPECT_EQ(window.statistic->StatisticPlayers[0].Position, 3);
}

TEST_F(StatisticsTest, TheRowAroundThePlayerIsTheOwnOne) {
  std::string anna = fake.AddPlayer("a", "Anna");
  fake.SetStatistic(anna, "Kills", 40);

  Result none;  // no value yet: the backend lists the player at position 0
  manager->ClientGetUserStatisticRank("", "Kills", none.Stat(), 1);
  ASSERT_TRUE(Wait(none));
  ASSERT_TRUE(none.ok) << none.error;
  ASSERT_EQ(none.statistic->StatisticPlayers.size(), 1u);
  EXPECT_EQ(none.statistic->StatisticPlayers[0].PlayFabId, OwnId());
  // The backend's 0 is converted like any other position, so a player without a value looks first
  // although Anna has 40. Position alone therefore does not tell whether the player is ranked.
  EXPECT_EQ(none.statistic->StatisticPlayers[0].Position, 1);
  EXPECT_EQ(none.statistic->StatisticPlayers[0].Value, 0);
  // The empty id passed in has been replaced by the player's own.
  EXPECT_EQ(fake.LastRequest(Call::GetLeaderboardAroundPlayer)["PlayFabId"], OwnId());
  EXPECT_EQ(fake.LastRequest(Call::GetLeaderboardAroundPlayer)["MaxResultsCount"], 1);

  fake.SetStatistic(OwnId(), "Kills", 12);
  Result own;
  manager->ClientGetUserStatisticRank("", "Kills", own.Stat(), 1);
  ASSERT_TRUE(Wait(own));
  ASSERT_EQ(own.statistic->StatisticPlayers.size(), 1u);
  EXPECT_EQ(own.statistic->StatisticName, "Kills");
  // With a value of 12 the player now ranks behind Anna.
  EXPECT_EQ(own.statistic->StatisticPlayers[0].Position, 2);
  EXPECT_EQ(own.statistic->StatisticPlayers[0].Value, 12);

  Result other;
  manager->ClientGetUserStatisticRank(anna, "Kills", other.Stat(), 1);
  ASSERT_TRUE(Wait(other));
  EXPECT_EQ(other.statistic->StatisticPlayers[0].PlayFabId, anna);
  EXPECT_EQ(other.statistic->StatisticPlayers[0].Position, 1);
}

TEST_F(StatisticsTest, RowsAreConvertedWithSaturation) {
  struct Case {
    const char* name;
    const char* entry;
    int position;
    int value;
    const char* country;
  };
  // Positions below 0 count as 0 and then one is added: 0 and -3 both give 1. The largest int
  // stays as it is, because adding one would overflow. The value 18446744073709551615 fills an
  // unsigned 64-bit number and would turn into -1 if read as signed, so it has to be clamped
  // before that. When there are several locations the first one gives the country.
  const Case cases[] = {
      {"position 0 is first", R"({"PlayFabId":"A","StatValue":5,"Position":0})", 1, 5, ""},
      {"a negative position is first", R"({"PlayFabId":"A","StatValue":5,"Position":-3})", 1, 5, ""},
      {"the last position stays", R"({"PlayFabId":"A","StatValue":5,"Position":2147483647})",
       std::numeric_limits<int>::max(), 5, ""},
      {"a huge value saturates", R"({"PlayFabId":"A","StatValue":99999999999,"Position":1})", 2,
       std::numeric_limits<int>::max(), ""},
      {"a huge negative value saturates", R"({"PlayFabId":"A","StatValue":-99999999999,"Position":1})", 2,
       std::numeric_limits<int>::min(), ""},
      {"an unsigned giant saturates", R"({"PlayFabId":"A","StatValue":18446744073709551615,"Position":1})", 2,
       std::numeric_limits<int>::max(), ""},
      {"profile without locations",
       R"({"PlayFabId":"A","StatValue":1,"Position":1,"Profile":{"AvatarUrl":"9"}})", 2, 1, ""},
      {"location without a country",
       R"({"PlayFabId":"A","StatValue":1,"Position":1,"Profile":{"Locations":[{"City":"X"}]}})", 2, 1, ""},
      {"first location",
       R"({"PlayFabId":"A","StatValue":1,"Position":1,"Profile":{"Locations":[{"CountryCode":"PL"},{"CountryCode":"US"}]}})",
       2, 1, "PL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Version is too large for an int in each row and must be clamped as well. There is no
    // NextReset, so the date has to stay unset.
    fake.InjectRawResponse(Call::GetLeaderboard, 200,
                           Ok(std::string(R"({"Version":99999999999,"Leaderboard":[)") + c.entry + "]}"));
    Result result;
    manager->ClientGetStatistic("Kills", result.Stat(), 100, 0);
    ASSERT_TRUE(Wait(result));
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.statistic->StatisticPlayers.size(), 1u);
    const auto& row = result.statistic->StatisticPlayers[0];
    EXPECT_EQ(row.Position, c.position);
    EXPECT_EQ(row.Value, c.value);
    EXPECT_EQ(row.CountryCode, c.country);
    EXPECT_EQ(result.statistic->Version, std::numeric_limits<int>::max());
    EXPECT_FALSE(result.statistic->NextResetDateTime.has_value());
  }
}

// Five rows come back where one was asked for. That is no error; the surplus is cut, so a caller
// never gets more rows than it requested.
TEST_F(StatisticsTest, MoreRowsThanAskedForAreDropped) {
  std::string rows;
  for (int i = 0; i < 5; ++i)
    rows += std::string(i ? "," : "") + R"({"PlayFabId":"P)" + std::to_string(i) +
            R"(","StatValue":1,"Position":)" + std::to_string(i) + "}";
  fake.InjectRawResponse(Call::GetLeaderboardAroundPlayer, 200, Ok(R"({"Leaderboard":[)" + rows + "]}"));
  Result result;
  manager->ClientGetUserStatisticRank("", "Kills", result.Stat(), 1);
  ASSERT_TRUE(Wait(result));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.statistic->StatisticPlayers.size(), 1u);
}

TEST_F(StatisticsTest, MalformedLeaderboardsAreFailures) {
  // The envelope is fine in every case and the damage is in the data: a missing list, a missing
  // PlayFabId or Position, a wrong type, a date that cannot be read. Unlike a number out of range,
  // which is clamped, each of these fails the whole board and not just its row.
  const char* answers[] = {
      R"({})",
      R"({"Leaderboard":{}})",
      R"({"Leaderboard":[7]})",
      R"({"Leaderboard":[{"StatValue":1,"Position":0}]})",
      R"({"Leaderboard":[{"PlayFabId":3,"StatValue":1,"Position":0}]})",
      R"({"Leaderboard":[{"PlayFabId":"A","StatValue":"1","Position":0}]})",
      R"({"Leaderboard":[{"PlayFabId":"A","StatValue":1.5,"Position":0}]})",
      R"({"Leaderboard":[{"PlayFabId":"A","StatValue":1}]})",
      R"({"Leaderboard":[{"PlayFabId":"A","StatValue":1,"Position":0,"Profile":"x"}]})",
      R"({"Leaderboard":[{"PlayFabId":"A","StatValue":1,"Position":0,"Profile":{"Locations":{}}}]})",
      R"({"Leaderboard":[{"PlayFabId":"A","StatValue":1,"Position":0,"Profile":{"AvatarUrl":[]}}]})",
      R"({"Leaderboard":[],"NextReset":"next tuesday"})",
      R"({"Leaderboard":[],"NextReset":20300501})",
      R"({"Leaderboard":[],"Version":"4"})",
  };
  for (const char* data : answers) {
    SCOPED_TRACE(data);
    fake.InjectRawResponse(Call::GetLeaderboardAroundPlayer, 200, Ok(data));
    Result result;
    manager->ClientGetUserStatisticRank("", "Kills", result.Stat(), 1);
    ASSERT_TRUE(Wait(result));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "JsonParseError");
    EXPECT_EQ(result.statistic, nullptr);
    // An unreadable answer says nothing about the session, so the login stays.
    EXPECT_TRUE(manager->Authenticated());
  }
}

// A NotAuthenticated or AccountBanned answer to a statistics, rank or title-data
// request drops the login; the top list does not; other codes never do.
TEST_F(StatisticsTest, TheErrorRule) {
  struct Operation {
    const char* name;
    Call call;
    std::function<void(PlayFabManager&, Result&)> run;
    // Whether an error from this call may end the login at all; it takes a code with drops set as
    // well.
    bool appliesRule;
  };
  const Operation operations[] = {
      {"submit", Call::UpdatePlayerStatistics,
       [](PlayFabManager& m, Result& r) {
         m.ClientUpdateStatistic({{"Kills", 1, 0}}, r.Plain());
       },
       true},
      {"rank", Call::GetLeaderboardAroundPlayer,
       [](PlayFabManager& m, Result& r) { m.ClientGetUserStatisticRank("", "Kills", r.Stat(), 1); }, true},
      {"values", Call::GetPlayerStatistics,
       [](PlayFabManager& m, Result& r) { m.ClientGetUserStatistic({"Kills"}, r.Values()); }, true},
      {"title data", Call::GetTitleData,
       [](PlayFabManager& m, Result& r) { m.ClientGetTitleData("cp", r.Dict()); }, true},
      {"top", Call::GetLeaderboard,
       [](PlayFabManager& m, Result& r) { m.ClientGetStatistic("Kills", r.Stat(), 100, 0); }, false},
  };
  struct Code {
    int code;
    const char* name;
    bool drops;
  };
  // Two codes that end the login and one that does not, for comparison.
  const Code codes[] = {
      {1074, "NotAuthenticated", true}, {1002, "AccountBanned", true}, {1000, "InvalidParams", false}};
  for (const auto& operation : operations)
    for (const auto& code : codes) {
      SCOPED_TRACE(std::string(operation.name) + " " + code.name);
      fake.ClearFaults();
      // The round before may have dropped the login, and each round has to begin with one.
      if (!manager->Authenticated()) LogIn();
      // Name and message are made different, so the check below can tell which of the two the
      // client passes on.
      fake.InjectError(operation.call, code.code, code.name, std::string("Message of ") + code.name, -1);
      Result result;
      operation.run(*manager, result);
      ASSERT_TRUE(Wait(result));
      EXPECT_FALSE(result.ok);
      bool titleData = operation.call == Call::GetTitleData;
      EXPECT_EQ(result.error, titleData ? std::string("Message of ") + code.name : std::string(code.name));
      // Both conditions are needed: the top list keeps the login on 1074, and a rank request keeps
      // it on 1000.
      bool dropped = operation.appliesRule && code.drops;
      EXPECT_EQ(manager->Authenticated(), !dropped);
      if (dropped) {
        // Once the login is gone, the same operation must be answered by the client itself: at
        // once, with NotAuthenticated, and without the fake seeing another request.
        int before = fake.TotalRequests();
        Result later;
        operation.run(*manager, later);
        EXPECT_EQ(later.calls, 1);
        EXPECT_EQ(later.error, "NotAuthenticated");
        EXPECT_EQ(fake.TotalRequests(), before);
        EXPECT_EQ(manager->PlayfabId(), "");
      }
    }
}

// No fault is injected here; the fake itself refuses the old ticket. The client learns of the
// expiry only from this first answer, so one request goes out, and the second submission is turned
// down before sending, which leaves the count at 1.
TEST_F(StatisticsTest, AnExpiredSessionFoundByTheBackendDropsTheLogin) {
  fake.ExpireSessions();
  Result result;
  manager->ClientUpdateStatistic({{"Kills", 1, 0}}, result.Plain());
  ASSERT_TRUE(Wait(result));
  EXPECT_EQ(result.error, "NotAuthenticated");
  EXPECT_FALSE(manager->Authenticated());
  Result again;
  manager->ClientUpdateStatistic({{"Kills", 1, 0}}, again.Plain());
  EXPECT_EQ(again.calls, 1);
  EXPECT_EQ(fake.Requests(Call::UpdatePlayerStatistics), 1);
}

TEST_F(StatisticsTest, TransportFaultsFailButKeepTheLogin) {
  struct Case {
    const char* name;
    std::function<void(BackendTest&, Call)> arrange;
    const char* error;
  };
  const Case cases[] = {
      {"slow",
       [](BackendTest& t, Call call) {
         t.UseShortTimeout();
         t.fake.InjectTransportFault(call, FakeBackend::TransportFault::Delay);
       },
       "ConnectionError"},
      {"not json",
       [](BackendTest& t, Call call) {
         t.fake.InjectTransportFault(call, FakeBackend::TransportFault::MalformedJson);
       },
       "JsonParseError"},
      {"http 500",
       [](BackendTest& t, Call call) {
         t.fake.InjectTransportFault(call, FakeBackend::TransportFault::Http500);
       },
       "ServiceUnavailable"},
      {"server stopped", [](BackendTest& t, Call) { t.fake.Stop(); }, "ConnectionError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both calls are among those where certain backend errors end the login, so a client that
    // dropped it on any failure would be caught here.
    for (Call call : {Call::UpdatePlayerStatistics, Call::GetLeaderboardAroundPlayer}) {
      // The last case stops the server, so it has to be started again before its second call.
      ASSERT_TRUE(fake.Start(30s));
      fake.ClearFaults();
      // Restores the full time-out, which the slow case shortens; arrange must therefore come
      // after it.
      manager->SetSettings(Settings(2000ms));
      c.arrange(*this, call);
      Result result;
      if (call == Call::UpdatePlayerStatistics)
        manager->ClientUpdateStatistic({{"Kills", 1, 0}}, result.Plain());
      else
        manager->ClientGetUserStatisticRank("", "Kills", result.Stat(), 1);
      auto start = std::chrono::steady_clock::now();
      ASSERT_TRUE(Wait(result));
      EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(result.error, c.error);
      EXPECT_EQ(result.statistic, nullptr);
      EXPECT_TRUE(manager->Authenticated());
    }
  }
}

TEST_F(StatisticsTest, OwnStatisticValues) {
  fake.SetStatistic(OwnId(), "Kills", 8);
  fake.SetStatistic(OwnId(), "TalentScore", 3);
  fake.SetStatisticVersion("Kills", 2);
  Result result;
  // Two statistics are stored and one is asked for; a single row in the answer shows that the
  // names work as a filter.
  manager->ClientGetUserStatistic({"Kills"}, result.Values());
  ASSERT_TRUE(Wait(result));
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_TRUE(result.values.has_value());
  ASSERT_EQ(result.values->size(), 1u);
  EXPECT_EQ((*result.values)[0].StatisticName, "Kills");
  EXPECT_EQ((*result.values)[0].Value, 8);
  EXPECT_EQ((*result.values)[0].Version, 2u);

  // An entry with a name but no value spoils the whole answer, and values stays unset instead of
  // holding a zero.
  fake.InjectRawResponse(Call::GetPlayerStatistics, 200, Ok(R"({"Statistics":[{"StatisticName":"Kills"}]})"));
  Result malformed;
  manager->ClientGetUserStatistic({"Kills"}, malformed.Values());
  ASSERT_TRUE(Wait(malformed));
  EXPECT_EQ(malformed.error, "JsonParseError");
  EXPECT_FALSE(malformed.values.has_value());
}

TEST_F(StatisticsTest, TitleData) {
  // JSON stored as plain text. The client has to hand it back character by character and must not
  // parse it.
  const std::string manifest = R"({"Android":{"version":3,"itemlist":[]}})";
  fake.SetTitleData("cp", manifest);
  fake.SetTitleData("other", "x");
  Result cp;
  manager->ClientGetTitleData("cp", cp.Dict());
  ASSERT_TRUE(Wait(cp));
  ASSERT_TRUE(cp.ok) << cp.error;
  EXPECT_EQ(cp.dictionary, (Dictionary{{"cp", manifest}}));
  EXPECT_EQ(fake.LastRequest(Call::GetTitleData)["Keys"], nlohmann::json::array({"cp"}));

  Result missing;
  // An unknown key is a success without a dictionary, not one with an empty dictionary, so callers
  // must test for it before use. Naming the vector type selects the overload that takes a list of
  // keys.
  manager->ClientGetTitleData(std::vector<std::string>{"nothing"}, missing.Dict());
  ASSERT_TRUE(Wait(missing));
  EXPECT_TRUE(missing.ok);
  EXPECT_FALSE(missing.dictionary.has_value());

  // First Data itself has the wrong type, then a value inside it is an object where text is
  // expected.
  for (const char* data : {R"({"Data":[]})", R"({"Data":{"cp":{"Value":"x"}}})"}) {
    SCOPED_TRACE(data);
    // Limited to one answer, so the fault is used up by the request that follows.
    fake.InjectRawResponse(Call::GetTitleData, 200, Ok(data), 1);
    Result malformed;
    manager->ClientGetTitleData("cp", malformed.Dict());
    ASSERT_TRUE(Wait(malformed));
    EXPECT_FALSE(malformed.ok);
    EXPECT_FALSE(malformed.dictionary.has_value());
    // Title data reports the message and not the error name, so this checks only that there is
    // some text.
    EXPECT_FALSE(malformed.error.empty());
  }

  fake.InjectTransportFault(Call::GetTitleData, FakeBackend::TransportFault::Http500, 1);
  Result broken;
  manager->ClientGetTitleData("cp", broken.Dict());
  ASSERT_TRUE(Wait(broken));
  EXPECT_EQ(broken.error, "HTTP 500");  // the message, as for every title-data failure
}

}  // namespace
}  // namespace backendtest
