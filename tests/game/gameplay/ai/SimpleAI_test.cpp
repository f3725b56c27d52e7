/*
 * Tests the simpler soldier, which is put together here from separate components instead of loaded
 * from a template. The controller picks the target and the movement, the field of view finds
 * targets by layer, and the attack system fires while the reload system counts the rounds. Some
 * tests run the whole soldier, others disable the controller or call one component directly, so a
 * failure points at one part.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "game/gameplay/ai/AIAttackSystem.h"
#include "game/gameplay/ai/AIController.h"
#include "game/gameplay/ai/AIFieldOfView.h"
#include "game/gameplay/ai/AIHealth.h"
#include "game/gameplay/ai/AIReloadSystem.h"
#include "tests/game/gameplay/ai/Arena.h"

namespace SoldierAI::test {
namespace {

using engine::Vector3;
using namespace Ferrox::AI;

class SimpleAI : public Arena {
 protected:
  // Runs after the Arena constructor, so the world is current, and before each test body. With
  // damage 10 and one bullet per shot, a single hit is worth exactly 10.
  void SetUp() override {
    Yard(25);
    Bake();
    bullet.SetDamage(10);
    bullet.SetNumberBullet(1);
  }
  // The controller is added last, when the components it works with are already on the object.
  AIController* Soldier(const Vector3& at, float yaw = 0) {
    auto* o = engine::GameObject::Create("Simple");
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles({0, yaw, 0});
    o->AddComponent<engine::NavMeshAgent>();
    auto* fov = o->AddComponent<AIFieldOfView>();
    // Sight goes by layer, so only objects that Target puts on the Player layer can be seen.
    fov->SetTargetMask(engine::LayerMask::GetMask({"Player"}));
    // Walls are on their own layer; a line from feet to feet would graze the floor.
    fov->SetObstacleMask(engine::LayerMask::GetMask({"Obstacle"}));
    auto* muzzle = engine::GameObject::Create("FirePoint");
    muzzle->transform().SetParent(&o->transform(), false);
    // Chest height and half a metre ahead, so shots start in front of the soldier and meet a 1.8 m
    // target well above the floor.
    muzzle->transform().SetLocalPosition({0, 1.4f, 0.5f});
    o->AddComponent<AIReloadSystem>();
    auto* attack = o->AddComponent<AIAttackSystem>();
    attack->SetFirePoint(&muzzle->transform());
    attack->SetBullet(&bullet);
    o->AddComponent<AIHealth>();
    auto* c = o->AddComponent<AIController>();
    c->SetSeed(13);
    return c;
  }
  CountingHealth* Target(const Vector3& at) {
    auto* o = engine::GameObject::Create("Target");
    o->SetLayer(engine::LayerMask::NameToLayer("Player"));
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    return o->AddComponent<CountingHealth>();
  }
  // Distance on the ground only; height differences are left out.
  float Flat(const Vector3& a, const Vector3& b) { return engine::Vector2::Distance({a.x, a.z}, {b.x, b.z}); }
  Ferrox::Runtime::RayBullet bullet;
};

// Three distances cover the three behaviours. At 2 m the soldier fires while backing off, at 12 m
// it holds fire and closes in, and at 6 m it fires and strafes.
TEST_F(SimpleAI, KeepsItsShootingBand) {
  struct Case {
    float distance;
    bool shooting;
  };
  for (Case c : {Case{2, true}, Case{12, false}, Case{6, true}}) {
    SCOPED_TRACE(c.distance);
    auto* target = Target({0, 0, c.distance});
    auto* ai = Soldier({0, 0, 0});
    RunSeconds(0.5f);
    ASSERT_EQ(ai->GetEnemyTarget(), &target->transform());
    EXPECT_EQ(ai->GetAIAttackSystem()->IsAttacking(), c.shooting);
    auto* agent = ai->GetComponent<engine::NavMeshAgent>();
    if (c.distance <= 3) {
      // The target lies towards positive z, so a destination with a smaller z than the soldier's
      // leads away from it.
      EXPECT_LT(agent->Destination().z, ai->transform().Position().z) << "backs off";
    }
    if (c.distance >= 10) {
      EXPECT_NEAR(agent->Destination().z, c.distance, 0.6f) << "closes in";
    }
    if (c.distance == 6) {
      Vector3 at = ai->transform().Position();
      RunSeconds(3.2f);
      // At 6 m the bound is |6 - 10| = 4 m from where it stood; the extra 0.001 is for rounding.
      EXPECT_LE(Flat(ai->GetChangePosition(), at), 4.0f + 1e-3f) << "strafes within |6 - 10| m";
    }
    // Both go before the next case, which would otherwise have two targets to choose from.
    engine::DestroyImmediate(&ai->gameObject());
    engine::DestroyImmediate(&target->gameObject());
  }
}

// Each failing case breaks one condition. The point at (7.5, 2.7) is about 8 m away, as near as
// the visible one, so only its angle of 70 degrees can hide it; the wall stands halfway to a
// target that is otherwise in plain view.
TEST_F(SimpleAI, SeesOnlyInsideItsConeAndPastNoWall) {
  struct Case {
    const char* name;
    Vector3 at;
    bool wall;
    bool seen;
  };
  for (Case c :
       {Case{"ahead", {0, 0, 8}, false, true}, Case{"behind", {0, 0, -8}, false, false},
        Case{"70 degrees off", {7.5f, 0, 2.7f}, false, false}, Case{"behind a wall", {0, 0, 8}, true, false},
        Case{"beyond the radius", {0, 0, 16}, false, false}}) {
    SCOPED_TRACE(c.name);
    auto* wall = c.wall ? Box("Wall", {0, 1, 4}, {4, 2, 0.3f}) : nullptr;
    // The view is blocked only by the Obstacle layer, so without this line the wall would not
    // count.
    if (wall) wall->SetLayer(engine::LayerMask::NameToLayer("Obstacle"));
    auto* target = Target(c.at);
    auto* ai = Soldier({0, 0, 0});
    auto* fov = ai->GetComponent<AIFieldOfView>();
    // Called directly and with no frames run, so the soldier cannot turn or walk before the result
    // is read.
    fov->FindVisibleTargets();
    EXPECT_EQ(fov->GetVisibleTargetsCount(), c.seen ? 1 : 0);
    for (auto* o : {&ai->gameObject(), &target->gameObject(), wall})
      if (o) engine::DestroyImmediate(o);
  }
}

TEST_F(SimpleAI, ThirtyOneHitsEmptyTheMagazineForAThreeSecondReloadAndMissesCostNothing) {
  auto* target = Target({0, 0, 5});
  auto* ai = Soldier({0, 0, 0});
  // With the controller off nothing else starts or stops the shooting, and the count belongs to
  // this test alone.
  ai->SetEnabled(false);
  auto* attack = ai->GetAIAttackSystem();
  auto* reload = ai->GetComponent<AIReloadSystem>();
  RunSeconds(0.1f);
  attack->StartShooting(&target->transform());
  ASSERT_TRUE(RunSeconds(5, [&] { return reload->IsReloading(); }));
  EXPECT_EQ(target->hits.size(), 31u);
  EXPECT_EQ(target->hits[0].damage, 10);
  // Together with the 0.3 s below this brackets the three-second reload: still reloading at 2.9 s,
  // done by 3.2 s.
  RunSeconds(2.9f);
  EXPECT_EQ(target->hits.size(), 31u) << "quiet while reloading";
  EXPECT_TRUE(reload->IsReloading());
  RunSeconds(0.3f);
  EXPECT_FALSE(reload->IsReloading());
  // Firing resumes by itself after the reload, with no second StartShooting.
  EXPECT_GT(target->hits.size(), 31u);
  // Stopped so that only the explicit Fire calls below could use up rounds. The target is 5 m
  // away, beyond the range of 2 they are given.
  attack->StopShooting();

  // Out of range: the ray meets nothing, so no round is used.
  attack->SetRange(2);
  int before = reload->GetBulletCount();
  for (int i = 0; i < 5; ++i) attack->Fire();
  EXPECT_EQ(reload->GetBulletCount(), before);
}

// The magazine holds 31 and a refill is all or nothing. 25 + 10 would make 35, so nothing is
// added, while 25 + 6 fits exactly.
TEST_F(SimpleAI, AddingBulletsSaysWhetherItAdded) {
  auto* ai = Soldier({0, 0, 0});
  auto* reload = ai->GetComponent<AIReloadSystem>();
  EXPECT_FALSE(reload->AddBullets(1)) << "full";
  reload->SetBulletCount(25);
  EXPECT_FALSE(reload->AddBullets(10)) << "would overflow";
  EXPECT_EQ(reload->GetBulletCount(), 25);
  EXPECT_TRUE(reload->AddBullets(6));
  EXPECT_EQ(reload->GetBulletCount(), 31);
}

TEST_F(SimpleAI, ASequentialPatrolGoesRound) {
  std::vector<engine::Ref<engine::Transform>> points;
  for (Vector3 p : {Vector3{8, 0, 0}, Vector3{8, 0, 8}, Vector3{0, 0, 8}}) {
    auto* o = engine::GameObject::Create("Point");
    o->transform().SetPosition(p);
    points.emplace_back(&o->transform());
  }
  auto* ai = Soldier({0, 0, 0});
  ai->GetPatrolSystem().SetPatrolType(Ferrox::Runtime::PatrolSystem::PatrolType::Sequential);
  ai->GetPatrolSystem().SetPoints(points);
  std::vector<int> visited;
  // The condition also does the recording: it notes the point index whenever it changes and stops
  // the run at five entries. The result is not checked, since a run that times out leaves a
  // shorter list and fails the comparison below.
  RunSeconds(25, [&] {
    int i = ai->GetPatrolSystem().GetCurrectPointIndex();
    if (visited.empty() || visited.back() != i) visited.push_back(i);
    return visited.size() >= 5;
  });
  // After the last point, index 2, the route starts again at 0.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
}

}  // namespace
}  // namespace SoldierAI::test
