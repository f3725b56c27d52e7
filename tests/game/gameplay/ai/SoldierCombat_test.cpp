/*
 * Puts the shipped soldier template against a player and checks the outcome of whole fights:
 * finding, aiming, walls, reloading, friends in the way, pausing and falling. The tests use the
 * Arena fixture directly, so each builds and bakes its own yard before spawning anyone. Where
 * movement would blur the result, the NavMeshAgent is switched off and the soldier stays where it
 * was put. Evidence comes from two sides, the gun's shot count and the player's list of hits.
 */
#include <gtest/gtest.h>

#include "game/gameplay/ai/Combatant.h"
#include "tests/game/gameplay/ai/Arena.h"

namespace SoldierAI::test {
namespace {

using engine::Vector3;

TEST_F(Arena, ASearchingSoldierFindsAnIdlePlayerFortyMetresAwayAndShootsAtIt) {
  for (int seed : {3, 11, 29}) {
    SCOPED_TRACE(seed);
    // Each seed gets a new world in place of the last, so nothing carries over. It must be made
    // current again before the yard is built.
    world = std::make_unique<engine::World>([] {
      engine::WorldOptions o;
      o.assets = VARDOSK_SOURCE_DIR "/assets";
      return o;
    }());
    world->MakeCurrent();
    Yard(30);
    Bake();
    auto* player = Player({0, 0, -20});
    // Spawned facing away, so it has to search rather than simply look.
    auto* soldier = Spawn("Soldier", {0, 0, 20}, 0, seed);
    ASSERT_NE(soldier, nullptr);
    // The search, the turn and the first hit together have 15 seconds of game time.
    ASSERT_TRUE(RunSeconds(15, [&] { return !player->hits.empty(); }))
        << "no hit; soldier at " << soldier->transform().Position().ToString();
    EXPECT_EQ(player->hits[0].from, &soldier->transform()) << "the attacker is the soldier's root";
    EXPECT_GT(player->hits[0].damage, 0);
    EXPECT_EQ(soldier->Target(), Combatant::Of(&player->transform()));
  }
}

// The hit rate is hits taken over shots fired. The bands for 8 m and 35 m overlap between 0.45 and
// 0.7, so only the last comparison proves that distance makes aim worse.
TEST_F(Arena, AimIsImperfectAndWorsensWithDistance) {
  Yard(40);
  Bake();
  struct Case {
    float distance;
    float minRate, maxRate;
  };
  float rates[2] = {};
  int i = 0;
  for (Case c : {Case{8, 0.45f, 1.0f}, Case{35, 0.05f, 0.7f}}) {
    SCOPED_TRACE(c.distance);
    auto* player = Player({0, 0, 0});
    auto* soldier = Spawn("Soldier", {0, 0, c.distance}, 180);
    // Standing still, so only the aim decides.
    soldier->SetAIType(AIType::Skirmish);
    soldier->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    RunSeconds(12);
    int shots = soldier->Gun()->ShotsFired();
    // With only a few shots the rate would be mostly luck.
    ASSERT_GT(shots, 20);
    float rate = static_cast<float>(player->hits.size()) / static_cast<float>(shots);
    EXPECT_GE(rate, c.minRate);
    EXPECT_LE(rate, c.maxRate);
    rates[i++] = rate;
    engine::DestroyImmediate(&soldier->gameObject());
    engine::DestroyImmediate(&player->gameObject());
  }
  EXPECT_LT(rates[1], rates[0]);
}

// The four walls meet at the corners and are there before Bake, so the navmesh has no way in
// either.
TEST_F(Arena, NoBulletGoesThroughAWall) {
  Yard(20);
  // The player stands in a closed room the soldier cannot enter or see into.
  Box("RoomN", {0, 1.5f, 3}, {6, 3, 0.4f});
  Box("RoomS", {0, 1.5f, -3}, {6, 3, 0.4f});
  Box("RoomE", {3, 1.5f, 0}, {0.4f, 3, 6});
  Box("RoomW", {-3, 1.5f, 0}, {0.4f, 3, 6});
  Bake();
  auto* player = Player({0, 0, 0});
  auto* soldier = Spawn("Soldier", {0, 0, 12}, 180);
  RunSeconds(20);
  EXPECT_TRUE(player->hits.empty());
  EXPECT_EQ(soldier->Gun()->ShotsFired(), 0) << "it never saw the player, so it never fired";

  // Fired straight at the player anyway, the wall takes the round.
  auto shot = soldier->Gun()->Fire(
      player->transform().Position() + Vector3{0, 1.2f, 0} - soldier->Gun()->MuzzlePosition(),
      soldier->transform(), Faction::Enemy);
  EXPECT_TRUE(shot.fired);
  // The round met something that was not hostile, which is the wall, and the player's list stays
  // empty.
  EXPECT_TRUE(shot.hitSomething);
  EXPECT_FALSE(shot.hitHostile);
  EXPECT_TRUE(player->hits.empty());
}

// Waits for the magazine to run dry in a real fight, then times the reload from the first frame
// that reports it.
TEST_F(Arena, TheGunReportsReloadingForItsReloadTime) {
  Yard(20);
  Bake();
  Player({0, 0, 0});
  auto* soldier = Spawn("Soldier", {0, 0, 10}, 180);
  soldier->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
  auto* gun = soldier->Gun();
  ASSERT_TRUE(RunSeconds(30, [&] { return soldier->IsGunReloading(); }));
  EXPECT_EQ(gun->Rounds(), 0);
  float started = engine::Time::GameTime();
  int firedBefore = gun->ShotsFired();
  ASSERT_TRUE(RunSeconds(gun->ReloadTime() + 1, [&] { return !soldier->IsGunReloading(); }));
  float took = engine::Time::GameTime() - started;
  // State is seen only once per frame, so the measured time may be off by a frame and a half.
  EXPECT_NEAR(took, gun->ReloadTime(), 1.5f / 60);
  EXPECT_EQ(gun->ShotsFired(), firedBefore) << "no shot during the reload";
  EXPECT_EQ(gun->Rounds(), gun->Magazine());
}

TEST_F(Arena, ASoldierHoldsFireWhileAFriendIsInTheLine) {
  Yard(20);
  Bake();
  auto* player = Player({0, 0, 0});
  auto* shooter = Spawn("Soldier", {0, 0, 16}, 180, 5);
  auto* blocker = Spawn("Soldier", {0, 0, 8}, 180, 6);
  // Without their agents both keep to the line x = 0, with the blocker halfway between shooter and
  // player.
  for (auto* s : {shooter, blocker}) s->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
  // The one in front stays silent, so every shot fired would be the rear one's.
  blocker->Gun()->SetEnabled(false);
  // The blocker no longer acts, but its body still stands in the line of fire.
  blocker->SetEnabled(false);
  RunSeconds(6);
  EXPECT_EQ(shooter->Gun()->ShotsFired(), 0);
  // Four metres to the side clears the line, and now the same shooter has to fire. This shows that
  // the friend was the reason for its silence.
  blocker->transform().SetPosition({4, 0, 8});
  RunSeconds(4);
  EXPECT_GT(shooter->Gun()->ShotsFired(), 0);
  (void)player;
}

TEST_F(Arena, PauseFreezesTheSoldier) {
  Yard(20);
  Bake();
  auto* player = Player({0, 0, 0});
  auto* soldier = Spawn("Soldier", {0, 0, 15}, 180);
  RunSeconds(1);
  // Frames still run at time scale zero, 300 of them below, so anything that counts frames instead
  // of game time would show up as movement or shots.
  engine::Time::SetTimeScale(0);
  Vector3 at = soldier->transform().Position();
  size_t hits = player->hits.size();
  int shots = soldier->Gun()->ShotsFired();
  RunSeconds(5);
  EXPECT_EQ(soldier->transform().Position(), at);
  EXPECT_EQ(player->hits.size(), hits);
  EXPECT_EQ(soldier->Gun()->ShotsFired(), shots);
  // The scale is set through a static call and not on this world, so it is put back for the tests
  // that follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(Arena, ASoldierThatFallsOutOfTheWorldDiesAndIsCounted) {
  Yard(10);
  Bake();
  Player({0, 0, 0});
  auto* soldier = Spawn("Soldier", {0, 0, 5});
  int deaths = 0;
  auto sub = soldier->Health()->OnDeath().Subscribe([&](engine::GameObject*, bool) { ++deaths; });
  // The agent is switched off first so that it cannot hold the soldier on the navmesh.
  soldier->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
  soldier->transform().SetPosition({0, -80, 5});
  RunSeconds(0.5f);
  // Exactly one, although the soldier stays below the world for 30 frames: the death must not be
  // reported again on later frames.
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(soldier->IsDead());
}

}  // namespace
}  // namespace SoldierAI::test
