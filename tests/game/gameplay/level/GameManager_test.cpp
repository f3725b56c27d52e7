#include <gtest/gtest.h>

#include <vector>

#include "LevelTestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Resources.h"
#include "game/gameplay/player/LevelGate.h"
#include "game/model/WeaponData.h"

using namespace leveltest;

namespace {

class GameManagerTest : public LevelTest {};

TEST_F(GameManagerTest, TheLevelNumberSetsEnemyCountTimeLimitAndEnemyHealth) {
  struct Case {
    int level, enemies, seconds;
    float health;
  };
  // With the default fields the time is 30 seconds per enemy plus 300: level 10 has 16 enemies, so
  // 16 * 30 + 300 = 780.
  for (Case c :
       std::vector<Case>{{1, 5, 450, 105}, {2, 8, 540, 107}, {10, 16, 780, 120}, {40, 46, 1680, 160}}) {
    WriteLevel("");
    GameManager* gm = Load(c.level);
    ASSERT_NE(gm, nullptr);
    world->Frame();
    EXPECT_EQ(gm->TotalEnemiesCount(), c.enemies) << "level " << c.level;
    EXPECT_EQ(gm->TimeLeft(), c.seconds) << "level " << c.level;
    EXPECT_EQ(gm->EnemyHealth(), c.health) << "level " << c.level;
  }
}

TEST_F(GameManagerTest, StartPlacesThePlayerOnItsSpotRemovesTheSpotsAndAnnouncesPlay) {
  WriteLevel("");
  GameManager* gm = Load(3);
  std::vector<GameState> states;
  std::vector<std::pair<int, int>> deaths;
  // Subscribed before the first frame, because the start is announced during it and would
  // otherwise be missed.
  auto s1 = gm->OnGameStateChanged.Subscribe([&](GameState s) { states.push_back(s); });
  auto s2 = gm->OnEnemyDie.Subscribe([&](int k, int t) { deaths.emplace_back(k, t); });
  world->Frame();
  EXPECT_EQ(states, std::vector<GameState>{GameState::PLAYING});
  // The kill counter is announced once at the start as 0 of 9, so a listener has a total to show
  // before the first kill.
  EXPECT_EQ(deaths, (std::vector<std::pair<int, int>>{{0, 9}}));
  // Level 3 of two spots: spot 1.
  engine::GameObject* player = engine::GameObject::Find("Player");
  EXPECT_TRUE(player->transform().Position() == (engine::Vector3{0, 0, 10}));
  world->Frame();
  EXPECT_EQ(engine::GameObject::Find("Spot0"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Spot1"), nullptr);
}

TEST_F(GameManagerTest, EachEndingRunsOnceAndTheEndScreenFollowsAfterTheDelay) {
  struct Case {
    const char* name;
    int kills;        // of 5 at level 1
    bool playerDies;  // in the same frame
    GameSubState outcome;
  };
  // The second case meets both endings in one frame: the fifth kill and the player's death. The
  // win takes precedence.
  for (Case c : std::vector<Case>{{"win", 5, false, GameSubState::GAMECOMPLETED},
                                  {"win and death in one frame", 5, true, GameSubState::GAMECOMPLETED},
                                  {"death", 2, true, GameSubState::GAMEOVER}}) {
    // The configured 0.5 s is below the least delay of 2 s, so the screen is expected after 2 s.
    WriteLevel(R"("_endgameDelay": 0.5)");
    GameManager* gm = Load(1);
    int completed = 0;
    // Counts how often the completed state is announced; a second ending would make it 2.
    auto sub = gm->OnGameStateChanged.Subscribe([&](GameState s) { completed += s == GameState::COMPLETED; });
    world->Frame();
    // The kills are only counted here. The state is checked after the next frame, where the
    // manager compares them with the total.
    for (int i = 0; i < c.kills; ++i) gm->OnEnemyDeath(nullptr, false);
    if (c.playerDies) PlayerHealth()->health = 0;
    world->Frame();
    float endedAt = engine::Time::GameTime();
    EXPECT_EQ(gm->GetGameState(), GameState::COMPLETED) << c.name;
    EXPECT_EQ(gm->GetGameSubState(), c.outcome) << c.name;
    // Calls from outside do not end it again.
    gm->WinGame();
    gm->GameOver();
    gm->TimeOver();
    EXPECT_EQ(gm->GetGameSubState(), c.outcome) << c.name;
    RunSeconds(1.9f);
    EXPECT_EQ(EndScreen()->shown, 0) << c.name << ": the end screen waits at least 2 s";
    RunSeconds(0.2f);
    EXPECT_EQ(EndScreen()->shown, 1) << c.name;
    EXPECT_NEAR(EndScreen()->shownAt - endedAt, 2.0f, 0.05f) << c.name;
    // Runs well past the delay, so a second end screen from the three calls above would have had
    // time to appear.
    RunSeconds(3);
    EXPECT_EQ(completed, 1) << c.name;
    EXPECT_EQ(EndScreen()->shown, 1) << c.name;
  }
}

// The reward is paid at the ending; kills and coins after it (the squad still fighting, a late
// bullet) must not change what the end screen shows or what its double reward pays.
TEST_F(GameManagerTest, KillsAndCoinsAfterTheEndingCountNoMore) {
  WriteLevel("");
  GameManager* gm = Load(1);
  world->Frame();
  gm->OnEnemyDeath(nullptr, true);
  ASSERT_TRUE(gm->AddPickedCoin(2));
  PlayerHealth()->health = 0;
  world->Frame();
  ASSERT_EQ(gm->GetGameSubState(), GameSubState::GAMEOVER);
  // Taken after the ending, as the value the later kill and coins must leave alone.
  const int reward = gm->Reward();
  int raised = 0;
  // Subscribed after the ending, so it counts only what the late kill raises.
  auto sub = gm->OnEnemyDie.Subscribe([&](int, int) { ++raised; });
  gm->OnEnemyDeath(nullptr, true);
  // The refusal is reported to the caller, and the three coins are not added to the 2 already
  // held.
  EXPECT_FALSE(gm->AddPickedCoin(3));
  EXPECT_EQ(gm->Killed(), 1);
  EXPECT_EQ(gm->Headshot(), 1);
  EXPECT_EQ(gm->PickedCoinCount(), 2);
  EXPECT_EQ(gm->Reward(), reward);
  EXPECT_EQ(raised, 0);
}

TEST_F(GameManagerTest, TheCountdownRunsInGameTimeOneSecondAFrameAndTimesOutTheFrameAfterZero) {
  // 3 enemies and a base of -88 s leave 2 s on the clock.
  WriteLevel(R"("_baseEnmiesCount": 3, "_timeBase": -88)");
  GameManager* gm = Load(1);
  std::vector<std::pair<int, int>> ticks;  // (frame, seconds left)
  auto sub =
      gm->OnTimeCounterDown.Subscribe([&](int s) { ticks.emplace_back(engine::Time::FrameCount(), s); });
  world->Frame();
  ASSERT_EQ(gm->TimeLeft(), 2);
  // A 2.5 s frame counts one second; the rest follows one second per frame.
  engine::Time::SetMaximumDeltaTime(5);
  // The maximum frame time was raised first so that the long frame is not cut short. It takes the
  // clock from 2 to 1 and leaves 1.5 s over.
  world->Stepped()->SetStep(engine::SecondsToTicks(2.5));
  world->Frame();
  // Back to a short step: the next tick then has to come from the time left over, not from the
  // length of its own frame.
  world->Stepped()->SetStep(engine::kTicksPerSecond / 60);
  EXPECT_EQ(gm->TimeLeft(), 1);
  world->Frame();
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[1].second, 0);
  // The two ticks fall in neighbouring frames, although the second frame lasts only a sixtieth of
  // a second.
  EXPECT_EQ(ticks[1].first, ticks[0].first + 1);
  EXPECT_EQ(gm->GetGameState(), GameState::PLAYING) << "zero is announced first";
  // Zero was announced in the frame before; only this one turns it into a time-out.
  world->Frame();
  EXPECT_EQ(gm->GetGameSubState(), GameSubState::TIMEOUT);
  EXPECT_EQ(gm->TimeLeftReward(), 0);
}

TEST_F(GameManagerTest, PauseOnlyFromPlayingResumeOnlyFromPausedSoAnEndingCannotRunTwice) {
  WriteLevel("");
  GameManager* gm = Load(1);
  std::vector<GameState> states;
  auto sub = gm->OnGameStateChanged.Subscribe([&](GameState s) { states.push_back(s); });
  world->Frame();

  gm->ResumeGame();  // not paused: nothing
  gm->Pause();
  // Pausing works by setting the time scale to 0, which is why the countdown, running in game
  // time, stands still below.
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_EQ(PauseScreen()->shown, 1);
  gm->PauseGame();  // already paused: the panel is not shown again
  EXPECT_EQ(PauseScreen()->shown, 1);
  int left = gm->TimeLeft();
  RunSeconds(3);
  EXPECT_EQ(gm->TimeLeft(), left) << "the countdown stands still";
  gm->Resume();
  EXPECT_FALSE(PauseScreen()->open);
  EXPECT_EQ(engine::Time::TimeScale(), 1);

  // Won; a pause and a resume during the end delay change nothing.
  for (int i = 0; i < 5; ++i) gm->OnEnemyDeath(nullptr, false);
  world->Frame();
  // The level is already completed, so the pause must be refused. Had it set the time scale to 0,
  // the wait for the end screen would be at risk.
  gm->PauseGame();
  gm->ResumeGame();
  gm->Resume();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  RunSeconds(3);
  // PLAYING appears twice, for the start and the one real resume. The refused calls leave no
  // entry.
  EXPECT_EQ(states, (std::vector<GameState>{GameState::PLAYING, GameState::PAUSED, GameState::PLAYING,
                                            GameState::COMPLETED}));
  EXPECT_EQ(EndScreen()->shown, 1);
  EXPECT_EQ(PauseScreen()->shown, 1);
}

TEST_F(GameManagerTest, TheEscapeKeyAndTheApplicationGoingAwayPauseAPlayingLevel) {
  WriteLevel("");
  GameManager* gm = Load(1);
  engine::InputSystem input(*world);
  world->Frame();
  // The key event is queued before the frame, which then reads it.
  engine::Input::Inject(engine::InputEvent::Key(engine::KeyCode::Escape, true));
  world->Frame();
  EXPECT_EQ(gm->GetGameState(), GameState::PAUSED);
  gm->ResumeGame();
  gm->OnApplicationPause(true);
  EXPECT_EQ(gm->GetGameState(), GameState::PAUSED);
  // Two pauses, one from the key and one from the application, and each opened the panel.
  EXPECT_EQ(PauseScreen()->shown, 2);
  gm->ResumeGame();
}

TEST_F(GameManagerTest, ALevelThatCannotBePlayedEndsAsLostInsteadOfHanging) {
  struct Case {
    const char* name;
    std::string fields, playerTag, log;
  };
  // Both levels load but cannot work: one has an empty pack list, the other a player object
  // without the tag it is found by.
  for (const Case& c :
       std::vector<Case>{{"no packs", R"("_enemySpawnPacks": [])", "Player", "miss enemy packs!!!"},
                         {"no player", "", "Untagged", "Miss player!"}}) {
    WriteLevel(c.fields, "", c.playerTag);
    GameManager* gm = Load(1);
    // Capture starts after the load, so the expected error has to come from the first frame.
    engine::LogCapture log;
    world->Frame();
    EXPECT_EQ(gm->GetGameState(), GameState::COMPLETED) << c.name;
    EXPECT_EQ(gm->GetGameSubState(), GameSubState::GAMEOVER) << c.name;
    EXPECT_TRUE(log.Contains(c.log, engine::LogLevel::Error)) << c.name;
    RunSeconds(2.1f);
    EXPECT_EQ(EndScreen()->shown, 1) << c.name << ": the player can leave from the end screen";
    EXPECT_EQ(gm->Reward(), 0) << c.name;
  }
}

TEST_F(GameManagerTest, TheRewardCountsKillsHeadshotsSecondsLeftOnlyForAWinAndCoins) {
  // 3 kills, 1 headshot, 2 coins and 100 s left, in a level of 3 (won) or 4 enemies (lost).
  struct Case {
    bool win;
    std::string fields;
    int reward;
  };
  // Both rows start with 100 s: 3 * 30 + 10 and 4 * 30 - 20. The rewards differ by 200, so each
  // second left is worth 2, and only in a win. The other 850 come from kills, the headshot and
  // coins.
  for (const Case& c : std::vector<Case>{{true, R"("_baseEnmiesCount": 3, "_timeBase": 10)", 1050},
                                         {false, R"("_baseEnmiesCount": 4, "_timeBase": -20)", 850}}) {
    WriteLevel(c.fields);
    GameManager* gm = Load(1);
    std::vector<std::string> order;
    auto s1 = gm->OnHeadshot.Subscribe([&] { order.push_back("headshot"); });
    auto s2 = gm->OnEnemyDie.Subscribe([&](int, int) { order.push_back("die"); });
    world->Frame();
    // Drops the start-up announcement of the kill counter, so only the three kills are compared.
    order.clear();
    gm->OnEnemyDeath(nullptr, true);
    gm->OnEnemyDeath(nullptr, false);
    gm->OnEnemyDeath(nullptr, false);
    EXPECT_EQ(order, (std::vector<std::string>{"die", "headshot", "die", "die"}));
    EXPECT_TRUE(gm->AddPickedCoin(2));
    // Three kills of four do not win, so the player's death has to end this case.
    if (!c.win) PlayerHealth()->health = 0;
    world->Frame();
    EXPECT_EQ(gm->GetGameSubState(), c.win ? GameSubState::GAMECOMPLETED : GameSubState::GAMEOVER);
    EXPECT_EQ(gm->TimeLeft(), 100);
    EXPECT_EQ(gm->Reward(), c.reward);
    EXPECT_EQ(gm->Headshot(), 1);
    EXPECT_EQ(gm->TalentReward(), 0);
  }
}

}  // namespace

namespace {

TEST_F(GameManagerTest, AWeaponPickedInAnEarlierLevelIsNoLongerPickedWhenTheNextStarts) {
  WriteLevel(R"("_overrideWeapon": "@Resources/Weapons/P9")");
  GameManager* gm = Load(1);
  ASSERT_NE(gm->SelectedWeapon(), nullptr);
  Ferrox::Runtime::WeaponID* id = gm->SelectedWeapon()->Weapon();
  ASSERT_NE(id, nullptr);
  // Stands for a pick made in an earlier level. The mark sits on the weapon's own data, not on the
  // scene, so the first frame of a level has to clear it.
  id->SetIsPicked(true);
  world->Frame();
  EXPECT_FALSE(id->IsPicked());
}

TEST_F(GameManagerTest, UnloadingALevelMidWaySoldiersAndRoutinesIncludedLeavesNothingBehind) {
  // The pack covers levels 0 to 9, so level 1 finds it, and the one spawn point lies 60 m out.
  WriteLevel(R"("_enemySpawnPacks": [{"_minLvl": 0, "_maxLvl": 9, "_spawnPacks": ["@Resources/Dummy"]}],
               "_enemiesSpwanPosition": ["Far"], "_checkRadiu": 1)",
             R"(, {"name": "Far", "position": [0, 0, 60]}, {"name": "Empty"})");
  Write("Scenes/Empty.scene", R"({"objects": [{"name": "Nothing"}]})");
  Write("Settings/Scenes.json", R"(["Level", "Empty"])");
  GameManager* gm = Load(1);
  gm->SetFallbackSquad(engine::Resources::Load<engine::GameObject>("Dummy"));
  // Long enough for at least one soldier to be alive, so the unload below happens with soldiers in
  // the scene.
  RunSeconds(4);
  ASSERT_GE(gm->AliveEnemiesCount(), 1);
  gm->Pause();  // the time scale stays where the level left it; the menus set it back
  ASSERT_TRUE(world->Scenes().LoadSceneNow("Empty"));
  EXPECT_EQ(GameManager::Instance(), nullptr);
  EXPECT_TRUE(Ferrox::Runtime::LevelGate::IsPlaying()) << "no level: the player counts as playing";
  // The pause left the time scale at 0. Without this the ten seconds would pass with game time
  // standing still, and a routine left waiting on it would not wake up.
  engine::Time::SetTimeScale(1);
  RunSeconds(10);
}

}  // namespace
