// The statistics pipeline against a fake backend client, on the world's stepped clock.
#include "ModelTestSupport.h"

namespace modeltest {
namespace {

using Statistic::StatisticAggregationMethod;
using Statistic::StatisticItemData;
using Statistic::StatisticManager;

// Members are built in the order they are declared, so the clock is already fixed when the world
// starts. The network is built before the constructor body hands out its address.
class StatisticsTest : public ::testing::Test {
 protected:
  StatisticsTest() : clock(Utc(2024, 5, 1, 12, 0, 0)) {
    ModelServices::SetNetwork(&network);
    manager = run.Manager<StatisticManager>();
    kills = run.User().StatisticKills();                            // Sum
    score = run.Load<StatisticItemData>("Statistics/TalentScore");  // Last
  }
  // The world is stepped at 60 frames per second, so 2 seconds are 120 frames and no real waiting
  // takes place.
  void RunSeconds(double seconds) { run.world.RunFrames(static_cast<int>(seconds * 60)); }

  TestClock clock;
  ModelWorld run;
  FakeNetwork network;
  StatisticManager* manager = nullptr;
  StatisticItemData* kills = nullptr;
  StatisticItemData* score = nullptr;
};

// A summing statistic has the growth since the last submission pending, 15 - 10 = 5. One that
// keeps the last value has its whole current amount pending, 15, because the backend replaces the
// old value.
TEST_F(StatisticsTest, PendingAmountsByAggregation) {
  kills->SetAmount(10);
  kills->SubmitSuccess(10);
  kills->SetAmount(15);
  EXPECT_EQ(kills->PendingAmount(), 5);
  score->SetAmount(10);
  score->SetAmount(15);
  EXPECT_EQ(score->PendingAmount(), 15);
  int changed = 0;
  // The event passes the item itself, so one handler can serve several statistics.
  auto sub = kills->OnStatisticItemAmountChanged.Subscribe([&](StatisticItemData* item) {
    EXPECT_EQ(item, kills);
    ++changed;
  });
  kills->SetAmount(16);
  EXPECT_EQ(changed, 1);
}

// Three conditions must hold together: 120 s since the last attempt, a local network and a login.
// At 130 s the wait is over but the carrier network blocks the request; one frame on the local
// network then sends it.
TEST_F(StatisticsTest, SubmitsAtMostEveryIntervalOverALocalNetworkWhileLoggedIn) {
  kills->SetAmount(4);
  RunSeconds(100);
  EXPECT_TRUE(run.playFab.submissions.empty());  // the first 120 s of real time
  network.state = NetworkReachability::ReachableViaCarrierDataNetwork;
  RunSeconds(30);
  EXPECT_TRUE(run.playFab.submissions.empty());
  network.state = NetworkReachability::ReachableViaLocalAreaNetwork;
  run.world.Frame();
  ASSERT_EQ(run.playFab.submissions.size(), 1u);
  // One entry: a statistic with nothing pending is left out of the request.
  ASSERT_EQ(run.playFab.submissions[0].size(), 1u);
  EXPECT_EQ(run.playFab.submissions[0][0].StatisticName, "EnemyKilled");
  EXPECT_EQ(run.playFab.submissions[0][0].Value, 4);
  // Success moves the sent amount from pending to the known board value, 0 + 4 = 4, and clears the
  // dirty mark.
  EXPECT_EQ(kills->PendingAmount(), 0);
  EXPECT_EQ(kills->RankValue(), 4);
  EXPECT_FALSE(manager->Dirty());

  // Nothing pending: idle. A change: the next submission waits for the interval.
  RunSeconds(200);
  EXPECT_EQ(run.playFab.submissions.size(), 1u);
  kills->SetAmount(6);
  run.world.Frame();
  EXPECT_EQ(run.playFab.submissions.size(), 2u);  // more than 120 s after the last attempt
  kills->SetAmount(7);
  // 119 s after the last attempt nothing may be sent; two more seconds pass the 120 s limit.
  RunSeconds(119);
  EXPECT_EQ(run.playFab.submissions.size(), 2u);
  RunSeconds(2);
  EXPECT_EQ(run.playFab.submissions.size(), 3u);
}

// An attempt without a login, at about 120 s, still uses up the interval. After the login at 125 s
// nothing is sent by 185 s, and the request leaves at about 240 s, before the check at 250 s. This
// keeps the manager from trying again in every frame.
TEST_F(StatisticsTest, WithoutALoginNoRequestButTheWaitRestarts) {
  run.playFab.authenticated = false;
  kills->SetAmount(3);
  RunSeconds(125);
  EXPECT_TRUE(run.playFab.submissions.empty());
  run.playFab.authenticated = true;
  RunSeconds(60);
  EXPECT_TRUE(run.playFab.submissions.empty());
  RunSeconds(65);
  EXPECT_EQ(run.playFab.submissions.size(), 1u);
}

// The answer must settle the amounts that were sent, not the current ones. Otherwise the changes
// made while the request was under way would be counted as submitted and lost.
TEST_F(StatisticsTest, ChangesDuringTheRequestStayPending) {
  run.playFab.holdAnswers = true;
  kills->SetAmount(10);
  kills->SubmitSuccess(10);
  kills->SetAmount(15);  // pending 5
  score->SetAmount(15);  // pending 15
  RunSeconds(121);
  ASSERT_EQ(run.playFab.submissions.size(), 1u);
  EXPECT_TRUE(manager->Connecting());
  RunSeconds(200);
  EXPECT_EQ(run.playFab.submissions.size(), 1u);  // one in flight at most
  // Changed while the request is in flight. The sum then has 18 - 15 = 3 left to send, while the
  // last value has all of its new 18 to send.
  kills->SetAmount(18);
  score->SetAmount(18);
  int saves = run.app.saveCount;
  run.playFab.AnswerHeld();
  EXPECT_FALSE(manager->Connecting());
  // The earlier 10 and the 5 sent now make 15.
  EXPECT_EQ(kills->RankValue(), 15);
  EXPECT_EQ(kills->PendingAmount(), 3);
  EXPECT_EQ(score->RankValue(), 15);
  EXPECT_EQ(score->PendingAmount(), 18);  // the new total still has to go
  EXPECT_TRUE(manager->Dirty());
  EXPECT_GT(run.app.saveCount, saves);
  run.playFab.holdAnswers = false;
  // One frame is enough, because more than 120 s have passed since the last attempt while the
  // answer was held.
  run.world.Frame();
  ASSERT_EQ(run.playFab.submissions.size(), 2u);
  EXPECT_EQ(score->PendingAmount(), 0);
  EXPECT_FALSE(manager->Dirty());
}

// A failure is logged and leaves the amounts pending for a later interval. The request is not
// repeated in the frames right after it.
TEST_F(StatisticsTest, AFailedSubmissionKeepsThePendingAmounts) {
  run.playFab.fail = true;
  kills->SetAmount(9);
  engine::LogCapture log;
  RunSeconds(121);
  EXPECT_EQ(run.playFab.submissions.size(), 1u);
  EXPECT_TRUE(log.Contains("SubmitStatisticError:InternalServerError"));
  EXPECT_EQ(kills->PendingAmount(), 9);
  EXPECT_TRUE(manager->Dirty());
}

// No request leaves while paused, but the time goes on counting: after 130 s the first frame
// following the resume sends at once.
TEST_F(StatisticsTest, PausedOrDisabledManagerSendsNothing) {
  kills->SetAmount(2);
  manager->OnApplicationPause(true);
  RunSeconds(130);
  EXPECT_TRUE(run.playFab.submissions.empty());
  manager->OnApplicationPause(false);
  run.world.Frame();
  EXPECT_EQ(run.playFab.submissions.size(), 1u);
}

// Opening a leaderboard also updates the player's own rank and value, taken from the row whose id
// matches the profile.
TEST_F(StatisticsTest, LeaderboardCacheAndRanks) {
  run.User().Profile()->SetId("PLAYER1");
  run.playFab.boards["EnemyKilled"] = {{"Ana", "P0", 50, 1, "", "DE"}, {"Me", "PLAYER1", 20, 2, "", "US"}};
  std::vector<std::pair<bool, std::shared_ptr<PlayFabStatistic>>> answers;
  auto record = [&](bool ok, std::shared_ptr<PlayFabStatistic> s) { answers.emplace_back(ok, s); };
  manager->GetStatisticRank(kills, record);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].first);
  EXPECT_EQ(answers[0].second->StatisticPlayers.size(), 2u);
  EXPECT_EQ(kills->Rank(), 2);
  EXPECT_EQ(kills->RankValue(), 20);  // the board's value for the player comes with the place
  EXPECT_EQ(run.playFab.leaderboardRequests.size(), 1u);

  manager->GetStatisticRank(kills, record);
  // The cached answer is delayed by a frame, so callers must not expect the callback to have run
  // when the call returns.
  EXPECT_EQ(answers.size(), 1u);  // from the cache, one frame later
  run.world.Frame();
  ASSERT_EQ(answers.size(), 2u);
  // Both callers share the same snapshot object.
  EXPECT_EQ(answers[1].second, answers[0].second);
  EXPECT_EQ(run.playFab.leaderboardRequests.size(), 1u);
  // The last argument skips the cache and asks the backend even though the stored board is still
  // fresh.
  manager->GetStatisticRank(kills, record, true);
  EXPECT_EQ(run.playFab.leaderboardRequests.size(), 2u);
  // 301 s later the stored board is too old, and a plain call makes a request again.
  clock.Set(clock.now.AddSeconds(301));
  manager->GetStatisticRank(kills, record);
  EXPECT_EQ(run.playFab.leaderboardRequests.size(), 3u);

  // Not on the board: the rank comes from the row around the player, or -1.
  run.playFab.boards["EnemyKilled"] = {{"Ana", "P0", 50, 1, "", "DE"}};
  run.playFab.boards["Headshot"] = {};
  auto* heads = run.User().StatisticHeadShot();
  run.world.RunFrames(10);
  // Setting the rank here makes it recent, so the empty board below does not lead to a second
  // request for the row around the player.
  heads->SetRank(5);
  run.world.RunFrames(10);
  manager->GetStatisticRank(heads, record, true);
  EXPECT_EQ(heads->Rank(), 5);  // changed less than 300 s of game time ago: not asked again
  EXPECT_TRUE(run.playFab.rankRequests.empty());

  // A failure answers false and no snapshot.
  run.playFab.fail = true;
  engine::LogCapture log;
  // Forced, since the cached board would otherwise answer with success and hide the failure.
  manager->GetStatisticRank(kills, record, true);
  EXPECT_FALSE(answers.back().first);
  EXPECT_EQ(answers.back().second, nullptr);
  EXPECT_TRUE(log.Contains("Get Statistic Error:"));
}

// UpdateRank asks for the row around the player. The old rank in the event is -1, which means no
// rank is known yet.
TEST_F(StatisticsTest, RankAroundThePlayer) {
  run.User().Profile()->SetId("PLAYER1");
  run.playFab.boards["Headshot"] = {{"Me", "PLAYER1", 7, 12, "", "US"}};
  auto* heads = run.User().StatisticHeadShot();
  std::pair<int, int> seen{};
  int valueSeen = -1;  // a listener of the rank reads the value that came with it
  auto sub = heads->OnRankChanged.Subscribe([&](int o, int n) {
    seen = {o, n};
    // Read inside the handler: the value must be stored before the event is raised, or the
    // listener would see the old one.
    valueSeen = heads->RankValue();
  });
  heads->UpdateRank();
  EXPECT_EQ(heads->Rank(), 12);
  EXPECT_EQ(heads->RankValue(), 7);
  EXPECT_EQ(seen, std::make_pair(-1, 12));
  EXPECT_EQ(valueSeen, 7);

  manager->UpdatePlayerRank();
  size_t asked = run.playFab.rankRequests.size();
  // The single request from UpdateRank above, plus one for each statistic.
  EXPECT_EQ(asked, 1u + manager->StatisticItems().size());
  manager->UpdatePlayerRank();  // within 300 s of game time
  EXPECT_EQ(run.playFab.rankRequests.size(), asked);
}

// 30 counted and 20 submitted leave 10 pending and a board value of 20. All of these are saved, so
// a restart neither sends the 20 twice nor drops the 10.
TEST_F(StatisticsTest, SaveKeepsPendingRankAndValue) {
  kills->SetAmount(30);
  kills->SubmitSuccess(20);
  kills->SetRank(4);
  SaveDocument doc;
  auto saved = kills->Save(doc);
  ModelWorld other(false);
  auto* copy = other.User().StatisticKills();
  copy->Load(saved.get(), doc);
  EXPECT_EQ(copy->Amount(), 30);
  EXPECT_EQ(copy->PendingAmount(), 10);
  EXPECT_EQ(copy->Rank(), 4);
  EXPECT_EQ(copy->RankValue(), 20);
  // An entry without the newer key: the rank is read and the value becomes 0. With no rank at all
  // the result is -1, so values of the earlier load do not stay behind.
  SaveObject older;
  older.Set("Amount", 3);
  older.Set("Rank", 8);
  copy->Load(&older, doc);
  EXPECT_EQ(copy->Rank(), 8);
  EXPECT_EQ(copy->RankValue(), 0);
  SaveObject none;
  copy->Load(&none, doc);
  EXPECT_EQ(copy->Rank(), -1);
}

}  // namespace
}  // namespace modeltest
