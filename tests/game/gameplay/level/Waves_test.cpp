/*
 * Runs whole levels in a headless world and checks when soldiers appear, how their deaths are
 * counted and when a spawn point is free again. The tests build their scene from two JSON helpers,
 * one making the spawn points and one making the manager fields that refer to those points by
 * name, so both must get the same count. After loading, a test steps the world frame by frame and
 * compares spawn times on the game clock with the level's intervals. Events can only be subscribed
 * to after the load, which creates the manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/scene/Resources.h"
#include "game/gameplay/ai/SoldierAgent.h"
#include "game/gameplay/ai/SoldierHealth.h"
#include "game/gameplay/level/HitInfo.h"

using namespace leveltest;
using SoldierAI::SoldierHealth;

namespace {

// Spawn points far from the player (at the origin), `count` of them 10 m apart.
std::string SpawnPoints(int count) {
  // Every object starts with a comma, because WriteLevel puts this text straight after the level
  // object in the same array. Five points stand at x = -20, -10, 0, 10 and 20.
  std::string objects;
  for (int i = 0; i < count; ++i)
    objects += R"(, {"name": "Spawn)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(i * 10 - 20) + R"(, 0, 60], "components": [{"type": "SpwanPoint"}]})";
  return objects;
}

// Returns object members without braces, as WriteLevel expects. WriteLevel has already written an
// _enemySpawnPacks member, so this one repeats the key, and the spawns depend on the later one
// taking effect.
std::string SpawnFields(int count, const std::string& pack = R"("@Resources/Dummy")") {
  std::string points;
  for (int i = 0; i < count; ++i)
    points += (i ? ", " : "") + std::string("\"Spawn") + std::to_string(i) + "\"";
  return R"("_enemySpawnPacks": [{"_minLvl": 0, "_maxLvl": 100, "_spawnPacks": [)" + pack +
         R"(]}], "_enemiesSpwanPosition": [)" + points +
         R"(], "_checkRadiu": 2, "_checkLayerMask": ["ColliderInactiveLayer"])";
}

class WavesTest : public LevelTest {
 protected:
  // The IsAlive filter is needed because a body stays in the world for a while after death. Squad
  // members have the same health component and are included. Fetch the list anew after running
  // frames, since the pointers die with the soldiers.
  std::vector<SoldierHealth*> Alive() {
    std::vector<SoldierHealth*> out;
    for (auto* h : engine::FindObjectsOfType<SoldierHealth>())
      if (h->IsAlive()) out.push_back(h);
    return out;
  }
  // Runs frame by frame, noting the game time at which the count of soldiers grew.
  std::vector<float> SpawnTimes(float seconds, std::vector<float> times = {}) {
    // Soldiers already present are not reported; only growth from here on is. Times passed in are
    // kept and added to, so a test can carry one list through several phases.
    size_t seen = engine::FindObjectsOfType<SoldierHealth>(true).size();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      world->Frame();
      size_t now = engine::FindObjectsOfType<SoldierHealth>(true).size();
      for (; seen < now; ++seen) times.push_back(engine::Time::GameTime());
      // Follows the count down as well when a body is removed; otherwise the next spawn would only
      // bring it back to the old number and go unnoticed.
      seen = now;
    }
    return times;
  }
};

TEST_F(WavesTest, EnemiesComeOneEveryIntervalUpToTheAliveCapAndNeverBeyondTheLevelTotal) {
  WriteLevel(SpawnFields(5), SpawnPoints(5));
  GameManager* gm = Load(1);  // 5 enemies, 3 alive at most, 3 s apart, from 2 s on
  std::vector<float> times = SpawnTimes(15);
  // Spawns near 3, 6 and 9 s leave room for a fourth near 12 s, so three in 15 s shows the cap on
  // living enemies at work.
  ASSERT_EQ(times.size(), 3u);
  // The loop starts at 2 s; the interval counts from 0 on the clock since start-up.
  EXPECT_GT(times[0], 3.0f);
  EXPECT_LE(times[0], 3.25f);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GT(times[i] - times[i - 1], 3.0f);
    EXPECT_LE(times[i] - times[i - 1], 3.25f);
  }
  EXPECT_EQ(gm->AliveEnemiesCount(), 3);
  for (SoldierHealth* h : Alive()) EXPECT_EQ(h->GetHealth(), 105) << "the level's health";

  // A kill frees a slot: the next comes on the next pass.
  Alive().front()->TakeDamage(1000);
  // The last spawn is more than one interval ago by now, so only the cap was holding the next
  // soldier back.
  float killedAt = engine::Time::GameTime();
  times = SpawnTimes(1, times);
  ASSERT_EQ(times.size(), 4u);
  EXPECT_LE(times[3] - killedAt, 0.25f);

  // Kill everything as it comes: exactly five are ever spawned, and the last kill wins.
  for (int round = 0; round < 20 && gm->Playing(); ++round) {
    // Four seconds per round is longer than the 3.25 s a spawn may take. The limit of 20 rounds
    // makes a level that never ends fail instead of hang.
    for (SoldierHealth* h : Alive()) h->TakeDamage(1000);
    times = SpawnTimes(4, times);
  }
  EXPECT_EQ(times.size(), 5u);
  EXPECT_EQ(gm->Killed(), 5);
  EXPECT_EQ(gm->AliveEnemiesCount(), 0);
  EXPECT_EQ(gm->GetGameSubState(), GameSubState::GAMECOMPLETED);
}

TEST_F(WavesTest, ADeathCountsOnceInOrderAndItsBodyKeepsThePointBusyUntilRemoved) {
  WriteLevel(SpawnFields(1), SpawnPoints(1));
  GameManager* gm = Load(1);
  std::vector<std::string> events;
  auto s1 = gm->OnEnemyDie.Subscribe(
      [&](int k, int t) { events.push_back(std::to_string(k) + "/" + std::to_string(t)); });
  auto s2 = gm->OnHeadshot.Subscribe([&] { events.push_back("headshot"); });
  // Eight seconds would allow a second spawn, but the soldier's Zone box lies within 2 m of the
  // point and on the checked layer.
  std::vector<float> times = SpawnTimes(8);
  ASSERT_EQ(times.size(), 1u) << "the only point is taken by the first soldier";
  events.clear();

  SoldierHealth* soldier = Alive().front();
  OVFramework::Framework::Runtime::HitInfo head;
  head.Damage = 60;
  // 60 x 2.5 = 150, above the 105 health of a level 1 soldier, while 60 alone is below it.
  head.Multiply = 2.5f;
  // Several hits in the frame of death, then a grenade on the body.
  soldier->Damage(head);
  soldier->Damage(head);
  soldier->TakeDamage(50);
  EXPECT_EQ(events, (std::vector<std::string>{"1/5", "headshot"}));
  EXPECT_EQ(gm->Killed(), 1);
  EXPECT_EQ(gm->Headshot(), 1);
  EXPECT_EQ(gm->AliveEnemiesCount(), 0);

  times = SpawnTimes(5, times);
  EXPECT_EQ(times.size(), 1u) << "the body still stands on the point";
  // Seven seconds after the death leave one second for the spawn loop to find the point free.
  times = SpawnTimes(2, times);
  EXPECT_EQ(times.size(), 2u) << "removed after 6 s, the point is free again";
}

TEST_F(WavesTest,
       TheSquadMemberComesAfterASecondAtTheSpotAfterThePlayersAndReturnsThreeSecondsAfterEachDeath) {
  WriteLevel(SpawnFields(1), SpawnPoints(1));
  GameManager* gm = Load(3);  // player at spot 1, squad member at spot 0 (10, 0, 0)
  auto* squad = engine::Resources::Load<engine::GameObject>("Dummy");
  ASSERT_NE(squad, nullptr);
  gm->SetFallbackSquad(squad);
  // 54 frames here and 12 more below put the checks at 0.9 s and 1.1 s, either side of the one
  // second delay.
  RunSeconds(0.9f);
  EXPECT_EQ(gm->CurrentTeamMateAlive(), 0);
  RunSeconds(0.2f);
  ASSERT_EQ(gm->CurrentTeamMateAlive(), 1);
  // The fake HUD keeps every health it is given, so the length of this list is also the number of
  // squad spawns.
  ASSERT_EQ(Hud()->bound.size(), 1u);
  auto* member = dynamic_cast<SoldierHealth*>(Hud()->bound[0]);
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->transform().Position() == (engine::Vector3{10, 0, 0}))
      << "the spot's pose outlives the spot";

  member->TakeDamage(1000);
  EXPECT_EQ(gm->CurrentTeamMateAlive(), 0);
  EXPECT_EQ(gm->Killed(), 0) << "a squad death is no kill";
  RunSeconds(2.9f);
  EXPECT_EQ(Hud()->bound.size(), 1u);
  RunSeconds(0.2f);
  ASSERT_EQ(Hud()->bound.size(), 2u);
  EXPECT_EQ(gm->CurrentTeamMateAlive(), 1);
  auto* second = dynamic_cast<SoldierHealth*>(Hud()->bound[1]);
  EXPECT_TRUE(second->transform().Position() == (engine::Vector3{10, 0, 0}));
}

TEST_F(WavesTest, APauseFreezesTheWavesAndTheSquadTimer) {
  WriteLevel(SpawnFields(5), SpawnPoints(5));
  GameManager* gm = Load(1);
  gm->SetFallbackSquad(engine::Resources::Load<engine::GameObject>("Dummy"));
  world->Frame();
  gm->Pause();
  std::vector<float> times = SpawnTimes(10);
  EXPECT_TRUE(times.empty());
  gm->ResumeGame();
  times = SpawnTimes(3.5f);
  EXPECT_EQ(times.size(), 2u) << "the squad member, then the first enemy";
}

TEST_F(WavesTest, TheLevelsBehaviourOverridesReachEverySpawnedSoldierAndCustomKeepsTheTemplates) {
  struct Case {
    std::string fields;
    SoldierAI::IdleBehaviour idle;
    SoldierAI::AIType combat;
  };
  const std::string soldier = R"("@Resources/Gameplay/Soldiers/Soldier")";
  for (const Case& c : std::vector<Case>{{R"("_idleType": "Wander", "_combatType": "Tactical")",
                                          SoldierAI::IdleBehaviour::Wander, SoldierAI::AIType::Tactical},
                                         {R"("_idleType": "Custom", "_combatType": "Custom")",
                                          SoldierAI::IdleBehaviour::Search, SoldierAI::AIType::Berserker}}) {
    // Load ends the previous world first, so the search below can only find the soldier of this
    // case.
    WriteLevel(SpawnFields(1, soldier) + ", " + c.fields, SpawnPoints(1));
    Load(1);
    RunSeconds(3.5f);
    auto agents = engine::FindObjectsOfType<SoldierAI::SoldierAgent>();
    ASSERT_EQ(agents.size(), 1u);
    EXPECT_EQ(agents[0]->GetIdleBehaviour(), c.idle);
    EXPECT_EQ(agents[0]->GetAIType(), c.combat);
  }
}

TEST_F(WavesTest, ATemplateWithoutAHealthIsLeftOutWithAnErrorAndNothingOfItSpawns) {
  Write("Resources/Hollow.prefab", R"({"name": "Hollow"})");
  WriteLevel(SpawnFields(1, R"("@Resources/Hollow")"), SpawnPoints(1));
  // Must exist before the load, so that the error is caught whether it comes from loading or from
  // spawning.
  engine::LogCapture log;
  GameManager* gm = Load(1);
  RunSeconds(5);
  EXPECT_TRUE(log.Contains("has no SoldierHealth", engine::LogLevel::Error));
  EXPECT_EQ(gm->AliveEnemiesCount(), 0);
  EXPECT_EQ(engine::GameObject::Find("Hollow(Clone)"), nullptr);
}

}  // namespace
