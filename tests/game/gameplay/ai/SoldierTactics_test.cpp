/*
 * Plays whole fights in a small walled yard and checks where soldiers end up and whom they shoot.
 * Each test builds the ground, bakes the navigation mesh and then spawns the player and soldiers,
 * which act on their own while time is stepped. The outcomes are judged by distances, shot counts,
 * health and death events, with a time limit on each wait instead of an exact moment.
 */
#include <gtest/gtest.h>

#include "engine/base/Mathf.h"
#include "game/gameplay/ai/Combatant.h"
#include "game/gameplay/ai/CoverPoint.h"
#include "game/gameplay/ai/SoldierSquadLeader.h"
#include "tests/game/gameplay/ai/Arena.h"

namespace SoldierAI::test {
namespace {

using engine::Vector3;

// Distance on the ground plane; height is left out so that a difference in y does not count.
float Flat(const Vector3& a, const Vector3& b) { return engine::Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

// The ray stops 0.2 m short of the point, so a surface right at the point does not count as cover.
// Only the Default layer can block it, and triggers are ignored.
bool Hidden(const Vector3& eye, const Vector3& point) {
  Vector3 d = point - eye;
  return engine::Physics::Raycast(eye, d.Normalized(), d.Magnitude() - 0.2f,
                                  engine::LayerMask::GetMask({"Default"}),
                                  engine::QueryTriggerInteraction::Ignore);
}

TEST_F(Arena, ATacticalSoldierEndsBehindCover) {
  struct Case {
    const char* name;
    bool marker;
  };
  for (Case c : {Case{"an authored cover point", true}, Case{"a spot found on the mesh", false}}) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh world, so the wall, marker and soldier of the first cannot help the
    // second.
    world = std::make_unique<engine::World>([] {
      engine::WorldOptions o;
      o.assets = VARDOSK_SOURCE_DIR "/assets";
      return o;
    }());
    world->MakeCurrent();
    Yard(25);
    // A low wall, chest high, between the player and where the soldier comes from.
    Box("Low wall", {0, 0.6f, 10}, {4, 1.2f, 0.6f});
    Bake();
    auto* player = Player({0, 0, 0});
    if (c.marker) {
      auto* marker = engine::GameObject::Create("Cover");
      // The wall spans z 9.7 to 10.3, so the marker stands 0.7 m behind its far side as seen from
      // the player.
      marker->transform().SetPosition({0.5f, 0, 11.0f});
      marker->AddComponent<CoverPoint>();
    }
    auto* soldier = Spawn("Soldier", {6, 0, 22}, 180, 17);
    soldier->SetAIType(AIType::Tactical);
    const Vector3 eye = player->transform().Position() + Vector3{0, 1.65f, 0};
    // Both conditions must hold in the same frame. At the marker the line from the eye at 1.65 m
    // to the body at 0.9 m passes z 9.7 at about 0.99 m, below the wall top at 1.2 m.
    bool settled = RunSeconds(20, [&] {
      return soldier->InCover() && Hidden(eye, soldier->transform().Position() + Vector3{0, 0.9f, 0});
    });
    ASSERT_TRUE(settled) << "at " << soldier->transform().Position().ToString();
    EXPECT_LT(soldier->transform().Position().z, 25.0f);
    if (c.marker) {
      ASSERT_NE(soldier->Cover(), nullptr);
      EXPECT_LT(Flat(soldier->transform().Position(), {0.5f, 0, 11}), 0.8f);
    } else {
      EXPECT_TRUE(soldier->HasCoverSpot());
    }
    // It fights from there: peeks out and fires, then ducks again.
    int shots = soldier->Gun()->ShotsFired();
    bool crouched = false;
    // The condition returns false on purpose, so the full 8 seconds run while crouching is noted
    // frame by frame.
    RunSeconds(8, [&] {
      crouched |= soldier->IsCrouching();
      return false;
    });
    EXPECT_TRUE(crouched);
    EXPECT_GT(soldier->Gun()->ShotsFired(), shots);
  }
}

TEST_F(Arena, TheSquadMemberStaysBesideThePlayerAndKillsAStaticEnemy) {
  Yard(30);
  Bake();
  auto* player = Player({0, 0, 0});
  auto* leader = player->gameObject().AddComponent<SoldierSquadLeader>();
  auto* mate = Spawn("SquadRook", {-3, 0, -2}, 0, 23);
  ASSERT_NE(mate, nullptr);
  leader->SetMembers({mate});
  EXPECT_EQ(mate->LeaderTransform(), &player->transform());

  // An enemy that neither moves nor fires back.
  auto* enemy = Spawn("Soldier", {2, 0, 16}, 180, 24);
  // The soldier, its movement and its gun are switched off one by one; the health stays on, so it
  // can still be killed.
  enemy->SetEnabled(false);
  enemy->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
  enemy->Gun()->SetEnabled(false);
  int deaths = 0;
  auto sub = enemy->Health()->OnDeath().Subscribe([&](engine::GameObject*, bool) { ++deaths; });

  RunSeconds(2);
  float farthest = 0;
  bool killed = RunSeconds(40, [&] {
    // The enemy stands about 16 m from the player, so a kill within the 6 m limit below has to
    // come from shooting, not from closing in.
    farthest = std::max(farthest, Flat(mate->transform().Position(), player->transform().Position()));
    return deaths > 0;
  });
  EXPECT_TRUE(killed) << "shots " << mate->Gun()->ShotsFired() << ", enemy health left "
                      << enemy->Health()->GetHealth();
  EXPECT_LE(farthest, 6.0f);
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(player->hits.empty()) << "never shoots its own side";

  // The player walks off: the member follows, and warps back when left far behind.
  player->transform().SetPosition({0, 0, -20});
  RunSeconds(8);
  EXPECT_LE(Flat(mate->transform().Position(), player->transform().Position()), 6.5f);
  // This puts the member about 51 m from the player. Being within 8 m one second later is beyond
  // walking, so it proves the warp.
  mate->GetComponent<engine::NavMeshAgent>()->Warp({25, 0, 25});
  RunSeconds(1);
  EXPECT_LE(Flat(mate->transform().Position(), player->transform().Position()), 8.0f);
}

TEST_F(Arena, EnemiesTargetTheSquadMemberToo) {
  Yard(30);
  Bake();
  auto* player = Player({0, 0, -25});
  player->gameObject().AddComponent<SoldierSquadLeader>();
  auto* mate = Spawn("SquadSoldier", {0, 0, -22}, 0, 31);
  auto* enemy = Spawn("Soldier", {0, 0, 5}, 180, 32);
  // The player hides behind a wall; only the member is in the open.
  Box("Shelter", {0, 1.5f, -23.5f}, {3, 3, 0.5f});
  // With movement and behaviour off, the member stays where it is put next and cannot fire back.
  mate->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
  mate->SetEnabled(false);
  mate->transform().SetPosition({8, 0, -10});
  int before = mate->Health()->GetHealth();
  // Stops at the first loss of health, so the target is read while the enemy is still engaged.
  RunSeconds(15, [&] { return mate->Health()->GetHealth() < before; });
  EXPECT_LT(mate->Health()->GetHealth(), before);
  EXPECT_EQ(enemy->Target(), Combatant::Of(&mate->transform()));
}

}  // namespace
}  // namespace SoldierAI::test
