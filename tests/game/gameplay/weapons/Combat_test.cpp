/*
 * Exercises grenades, explosion bands, aim assist, melee swings and two object pools. CombatTest
 * supplies spawning, a ground and crates, and the aim, melee and pool fixtures derive from it.
 * Where time matters, a test runs a chosen number of frames and then reads velocities, recorded
 * damage, crosshair flags or pool counts. Those frame counts are tied to fuses, delays and
 * lifetimes, so changing one of these values means working out the frames again.
 */
#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/Camera.h"
#include "game/core/App.h"
#include "game/gameplay/ai/SoldierHealth.h"
#include "game/gameplay/weapons/DecalHelper.h"
#include "game/gameplay/weapons/ExplosionProperties.h"
#include "game/gameplay/weapons/FPAssassitAim.h"
#include "game/gameplay/weapons/Grenade.h"
#include "game/gameplay/weapons/PhysicsBullet.h"
#include "game/gameplay/weapons/PoolManager.h"
#include "game/gameplay/weapons/SpreadProperties.h"
#include "game/gameplay/weapons/WeaponMeleeSystem.h"
#include "tests/game/gameplay/weapons/WeaponTestSupport.h"

namespace weapontest {
namespace {

class CombatTest : public WeaponTest {
 protected:
  // A prefab that fails to load is recorded as a failure but does not stop the test, so the caller
  // can get null back.
  GameObject* Spawn(const char* prefab, const Vector3& at) {
    auto* tmpl = engine::Resources::Load<GameObject>(prefab);
    EXPECT_NE(tmpl, nullptr) << prefab;
    return tmpl ? engine::Instantiate(*tmpl, at, engine::Quaternion::identity) : nullptr;
  }
  GameObject* Ground() {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    ground->SetStatic(true);
    return ground;
  }
  // Gravity is off so that a crate's speed comes only from the push under test, and a blast that
  // does not reach it leaves exactly 0.
  static engine::Rigidbody* Crate(const char* name, const Vector3& at) {
    GameObject* crate = Box(name, at, {0.5f, 0.5f, 0.5f});
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    return body;
  }
};

TEST_F(CombatTest, AGrenadeThrownAtAWallBouncesAndExplodesAfterItsFuse) {
  Ground();
  Box("Wall", {0, 1, 4}, {6, 3, 0.4f});
  GameObject* grenade = Spawn("Gameplay/Projectiles/Grenade", {0, 1.2f, 2});
  ASSERT_NE(grenade, nullptr);
  auto* fuse = grenade->GetComponent<Grenade>();
  auto* body = grenade->GetComponent<engine::Rigidbody>();
  // VelocityChange ignores mass, so the grenade leaves at 6 m/s whatever it weighs. The wall's
  // near face is at z = 3.8, which is 1.8 m away, so the bounce comes after about 0.3 s.
  body->AddForce({0, 0, 6}, engine::ForceMode::VelocityChange);
  EXPECT_TRUE(world.RunUntil([&] { return body->Velocity().z < -0.5f; }, 60)) << "the wall sends it back";
  EXPECT_FALSE(fuse->Exploded());
  // The limit counts from the bounce, not from the spawn. At 60 frames a second the fuse lasts 180
  // frames: a bounce near frame 18 plus 150 ends near 168, still unexploded, and the next 40
  // frames reach past 180.
  EXPECT_FALSE(world.RunUntil([&] { return fuse->Exploded(); }, 150)) << "not before its 3 s fuse";
  EXPECT_TRUE(world.RunUntil([&] { return fuse->Exploded(); }, 40));
  // The Ref turns false once its object is destroyed, while the raw pointer would dangle.
  engine::Ref<GameObject> gone(grenade);
  world.RunFrames(200);
  EXPECT_FALSE(gone) << "removed after its effect and sound";
}

TEST_F(CombatTest, AGrenadesPushFallsOffWithDistanceAndEndsAtItsRadius) {
  GameObject* grenade = Spawn("Gameplay/Projectiles/Grenade", {0, 0, 0});
  // Being kinematic holds the grenade at the origin while its fuse burns, so the crate distances
  // stay as set.
  grenade->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto* fuse = grenade->GetComponent<Grenade>();
  std::vector<engine::Rigidbody*> crates;
  // Crates are 0.5 m wide, so the nearest face of the last one is at 6.75 m, wholly outside the 6
  // m radius.
  for (float d : {1.0f, 3.0f, 5.0f, 7.0f}) crates.push_back(Crate("Crate", {0, 0, d}));
  ASSERT_TRUE(world.RunUntil([&] { return fuse->Exploded(); }, 200));
  Frames(2);
  std::vector<float> speed;
  for (auto* c : crates) speed.push_back(c->Velocity().Magnitude());
  EXPECT_GT(speed[0], speed[1]);
  EXPECT_GT(speed[1], speed[2]);
  EXPECT_GT(speed[2], 0.0f);
  EXPECT_FLOAT_EQ(speed[3], 0.0f) << "beyond the 6 m radius";
}

TEST_F(CombatTest, GrenadeBandsDamageSoldierZonesButNeverThePlayer) {
  Ground();
  GameObject* player = GameObject::Create("Player");
  player->SetTag("Player");
  player->transform().SetPosition({0, 1, -1});
  player->AddComponent<engine::CapsuleCollider>();
  auto* playerHealth = player->AddComponent<FakeHealth>();
  GameObject* soldier = Spawn("Gameplay/Soldiers/Soldier", {0, 0, 1.5f});
  ASSERT_NE(soldier, nullptr);
  auto* health = soldier->GetComponent<SoldierAI::SoldierHealth>();
  ASSERT_NE(health, nullptr);
  // The huge health lets the soldier live through the blast, so the check reads a lowered number
  // and not the result of a death.
  health->SetMaxHealth(100000);
  health->SetHealth(100000);
  Frames(1);
  GameObject* grenade = Spawn("Gameplay/Projectiles/Grenade", {0, 0.2f, 0});
  // With both delays at 0 the grenade goes off within the three frames below and not after its
  // usual 3 s.
  grenade->GetComponent<Grenade>()->SetDelay(0);
  grenade->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  grenade->GetComponent<Grenade>()->StartDelay(0);
  Frames(3);
  EXPECT_LT(health->GetHealth(), 100000) << "zones inside the bands took damage";
  EXPECT_TRUE(playerHealth->taken.empty());
}

TEST_F(CombatTest, ExplosionBandsIncludeBothEndsAndTheFirstWins) {
  ExplosionProperties table;
  // In each row the first value is the damage and the last two are the near and far edges, here 0
  // to 2 and 2 to 5. A distance of 2 fits both rows and Find takes the earlier one, giving 100. A
  // distance of 5.1 fits neither and yields a property with zero damage and impulse.
  table.SetProperties({{100, 0, 10, 0, 0, 2}, {40, 0, 5, 0, 2, 5}});
  EXPECT_EQ(table.Find(2).GetDamage(), 100) << "the shared edge belongs to the first band";
  EXPECT_EQ(table.Find(4.9f).GetDamage(), 40);
  EXPECT_EQ(table.Find(5.1f).GetDamage(), 0) << "outside every band";
  EXPECT_EQ(table.Find(5.1f).GetImpulse(), 0);
}

class AimAssistTest : public CombatTest {
 protected:
  // A player looking down +z from eye height with a weapon carrying the assist.
  void SetUp() override {
    player = GameObject::Create("Player");
    player->SetTag("Player");
    GameObject* eye = GameObject::Create("FPCamera");
    eye->AddComponent<engine::Camera>();
    eye->transform().SetParent(&player->transform(), false);
    eye->transform().SetLocalPosition({0, 1.3f, 0});
    weapon = GameObject::Create("Rifle");
    weapon->transform().SetParent(&eye->transform(), false);
    crosshair = weapon->AddComponent<Ferrox::UI::Crosshair>();
    weapon->AddComponent<WeaponReloadSystem>();
    auto* aim = weapon->AddComponent<FPAssassitAim>();
    aim->SetAssistedLayer(engine::LayerMask::GetMask({"ColliderLayer", "ColliderInactiveLayer"}));
    OVFramework::Framework::App::SetAssistTarget(true);
  }
  // The assist switch is static, so a case that turned it off would otherwise carry over into
  // later tests.
  void TearDown() override { OVFramework::Framework::App::SetAssistTarget(true); }
  GameObject* player = nullptr;
  GameObject* weapon = nullptr;
  Ferrox::UI::Crosshair* crosshair = nullptr;
};

TEST_F(AimAssistTest, TracksALiveEnemyZoneAndNeverTheSquadMember) {
  struct Case {
    const char* name;
    const char* prefab;
    Vector3 at;
    bool wall;
    bool assist;
    // These are separate verdicts: an enemy on the line sets both, while one 1.5 m to the side is
    // in range without being tracked.
    bool tracked, goalInRange;
  };
  const Case cases[] = {
      {"enemy on the line", "Gameplay/Soldiers/Soldier", {0, 0, 10}, false, true, true, true},
      {"enemy 1.5 m off the line", "Gameplay/Soldiers/Soldier", {1.5f, 0, 10}, false, true, false, true},
      {"enemy behind a wall", "Gameplay/Soldiers/Soldier", {1.5f, 0, 10}, true, true, false, false},
      {"squad member on the line", "Gameplay/Soldiers/SquadSoldier", {0, 0, 10}, false, true, false, false},
      {"assist off, nothing on the line",
       "Gameplay/Soldiers/Soldier",
       {3, 0, 10},
       false,
       false,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OVFramework::Framework::App::SetAssistTarget(c.assist);
    // Starting from the opposite of the expected value means the check can pass only if the assist
    // writes its verdict during these frames.
    crosshair->GoalInRange(!c.goalInRange);
    GameObject* target = Spawn(c.prefab, c.at);
    ASSERT_NE(target, nullptr);
    // The wall spans x from -1.25 to 2.75 at z = 6. The line from the eye to the soldier at x =
    // 1.5, z = 10 crosses that depth at x = 0.9, so it is blocked.
    GameObject* wall = c.wall ? Box("Wall", {0.75f, 1.2f, 6}, {4, 3, 0.3f}) : nullptr;
    Frames(15);
    EXPECT_EQ(crosshair->Tracked(), c.tracked);
    EXPECT_EQ(crosshair->GoalInRange(), c.goalInRange);
    // Immediate removal keeps this soldier from being a second target in the next case.
    engine::DestroyImmediate(target);
    if (wall) engine::DestroyImmediate(wall);
  }
}

TEST_F(AimAssistTest, ADeadSoldierIsNoTargetAndAReloadKeepsTheLastVerdict) {
  GameObject* soldier = Spawn("Gameplay/Soldiers/Soldier", {0, 0, 10});
  Frames(15);
  ASSERT_TRUE(crosshair->GoalInRange());
  auto* ammo = weapon->GetComponent<WeaponReloadSystem>();
  ammo->SetMaxBulletCount(10);
  ammo->SetMaxClipCount(10);
  ammo->SetClipCount(10);
  // With 5 of 10 bullets loaded and clips in reserve, TryReload has something to do and accepts.
  // The 5 s reload then outlasts the 15 frames below, so the aim passes stay blocked while the
  // soldier dies.
  ammo->SetBulletCount(5);
  ammo->SetReloadTime(5);
  ASSERT_TRUE(ammo->TryReload());
  soldier->GetComponent<SoldierAI::SoldierHealth>()->TakeDamage(100000);
  Frames(15);
  EXPECT_TRUE(crosshair->GoalInRange()) << "blocked passes keep the verdict";
  EXPECT_FALSE(crosshair->Tracked());
  ammo->SetReloadTime(0);
  // At 60 frames a second a full 5 s reload is 300 frames, so the limit of 400 leaves room for it.
  world.RunUntil([&] { return !ammo->IsReloading(); }, 400);
  Frames(15);
  EXPECT_FALSE(crosshair->GoalInRange()) << "a dead soldier is no target";
}

class MeleeTest : public CombatTest {};

TEST_F(MeleeTest, ASwingHurtsTheRootHealthOnceAndPressesDuringTheDelayAreDropped) {
  GameObject* knife = GameObject::Create("Knife");
  auto* melee = knife->AddComponent<WeaponMeleeSystem>();
  melee->SetNormalAttackProperties({2, 30, 0, 0.5f, 0.1f});
  GameObject* soldier = GameObject::Create("Dummy");
  auto* health = soldier->AddComponent<FakeHealth>();
  GameObject* arm = Box("Arm", {0, 0, 1.2f}, {0.5f, 0.5f, 0.5f});
  // The arm keeps its world position under the new parent. Only the parent has health, so a hit on
  // the arm's collider has to be passed up the hierarchy to be counted.
  arm->transform().SetParent(&soldier->transform(), true);
  Press("Fire");
  Frames(2);
  Release("Fire");
  Frames(4);
  Press("Fire");  // still within the 0.5 s delay
  Frames(2);
  Release("Fire");
  Frames(20);
  EXPECT_EQ(health->taken, std::vector<int>{30}) << "a limb hit lands on the root's health";
  // At least 48 frames have now run since the first press, about 0.8 s, so the 0.5 s delay is over
  // and the next press counts.
  Frames(20);
  Press("Fire");
  Frames(2);
  Release("Fire");
  Frames(20);
  EXPECT_EQ(health->taken.size(), 2u);
  arm->transform().SetPosition({0, 0, 5});  // out of reach
  // The wait outlasts the delay again, so the unchanged count comes from the distance and not from
  // a dropped press.
  Frames(30);
  Press("Fire");
  Frames(2);
  Release("Fire");
  Frames(20);
  EXPECT_EQ(health->taken.size(), 2u) << "a miss hurts nothing";
}

class PoolTest : public CombatTest {};

TEST_F(PoolTest, DecalsAreCappedRecycledAndDropOutWithABodyThatIsDestroyed) {
  auto decal = GameObject::CreateDetached("Hole");
  GameObject* body = GameObject::Create("Body");
  const int cap = DecalHelper::kMaxDecalsPerTemplate;
  for (int i = 0; i < 10; ++i) DecalHelper::SpawnDecal(*decal, {0, 0, 1}, {0, 0, -1}, &body->transform());
  auto* recycler = engine::PoolManager::Instance()->GetComponent<DecalRecycler>();
  ASSERT_NE(recycler, nullptr);
  EXPECT_EQ(recycler->LiveCount(*decal), 10);
  // The decals are children of the body and die with it. The recycler has to stop counting them,
  // or destroyed copies would use up the cap.
  engine::DestroyImmediate(body);
  EXPECT_EQ(recycler->LiveCount(*decal), 0) << "the body took its decals along";
  // Going seven past the cap must still return an active copy each time, with older decals giving
  // up their place.
  for (int i = 0; i < cap + 7; ++i) {
    GameObject* copy = DecalHelper::SpawnDecal(*decal, {0, 0, 1}, {0, 0, -1}, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
  }
  EXPECT_EQ(recycler->LiveCount(*decal), cap) << "the oldest make way";
}

TEST_F(PoolTest, AProjectileBackFromThePoolStartsAtRestAndReturnsOnce) {
  auto projectile = GameObject::CreateDetached("Slug");
  projectile->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
  projectile->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  auto* bullet = projectile->AddComponent<PhysicsBullet>();
  // A lifetime of 0.1 s is about 6 frames, so the 20 frames below run well past it while the slug
  // is still moving.
  bullet->SetLifetime(0.1f);
  GameObject* first = engine::PoolManager::Spawn(*projectile, {0, 5, 0}, engine::Quaternion::identity);
  first->GetComponent<engine::Rigidbody>()->AddForce({0, 0, 30}, engine::ForceMode::VelocityChange);
  Frames(20);
  EXPECT_FALSE(engine::PoolManager::IsSpawned(first)) << "its lifetime ended mid-flight";
  GameObject* again = engine::PoolManager::Spawn(*projectile, {0, 5, 0}, engine::Quaternion::identity);
  // Getting the same object back is what makes the next checks meaningful: a new copy would be at
  // rest anyway, while this one was sent off at 30 m/s.
  ASSERT_EQ(again, first);
  EXPECT_EQ(again->GetComponent<engine::Rigidbody>()->Velocity().Magnitude(), 0.0f);
  EXPECT_EQ(again->GetComponent<engine::Rigidbody>()->AngularVelocity().Magnitude(), 0.0f);
}

TEST_F(PoolTest, TheNamedPoolReusesInactiveCopiesAndNeverHandsOutADestroyedOne) {
  auto decal = GameObject::CreateDetached("Scorch");
  GameObject* a = Ferrox::Runtime::PoolManager::Instantiate(*decal, {1, 0, 0}, engine::Quaternion::identity);
  GameObject* b = Ferrox::Runtime::PoolManager::Instantiate(*decal, {2, 0, 0}, engine::Quaternion::identity);
  EXPECT_NE(a, b) << "both active: a second copy";
  auto* pools = Ferrox::Runtime::PoolManager::Instance();
  pools->Push(a);
  // Pop leaves the copy in the pool as well as inactive, since the Instantiate below is handed the
  // same one.
  EXPECT_EQ(pools->Pop("Scorch"), a) << "Pop does not activate";
  EXPECT_FALSE(a->ActiveSelf());
  GameObject* c = Ferrox::Runtime::PoolManager::Instantiate(*decal, {3, 0, 0}, engine::Quaternion::identity);
  EXPECT_EQ(c, a);
  EXPECT_EQ(c->transform().Position(), (Vector3{3, 0, 0})) << "reused at the new pose";
  pools->Push(b);
  // With the first copy in use again and the second destroyed, nothing is left to reuse. The next
  // call has to create a copy, and the pool then holds the first copy and the new one.
  engine::DestroyImmediate(b);
  GameObject* d = Ferrox::Runtime::PoolManager::Instantiate(*decal, {4, 0, 0}, engine::Quaternion::identity);
  EXPECT_NE(d, nullptr);
  EXPECT_EQ(pools->GetPoolObjects("Scorch").PoolsCount(), 2) << "the destroyed copy left the pool";
  EXPECT_FALSE(pools->CombinePools("Scorch", "Scorch", "Scorch", false)) << "an id already registered";
}

// Equality looks at part of each value, and the hash must leave out the same fields, or equal
// values would land in different buckets. Variance does not count for bullets, the first four
// numbers do not count for explosion bands, the two numbers do not count for spread, and the
// object list does not count for decals.
TEST_F(PoolTest, EqualValuesHashAlike) {
  RayBullet a, b;
  a.SetModel("9mm");
  b.SetModel("9mm");
  a.SetDamage(10);
  b.SetDamage(-10);  // stored as its absolute value
  a.SetVariance(1);
  b.SetVariance(3);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  ExplosionProperty e1{100, 1, 5, 0, 0, 2}, e2{10, 9, 1, 1, 0, 2};
  EXPECT_TRUE(e1 == e2);
  EXPECT_EQ(e1.GetHashCode(), e2.GetHashCode());
  SpreadProperty s1{WeaponActionState::Walk, 0, 1}, s2{WeaponActionState::Walk, 2, 3};
  EXPECT_TRUE(s1 == s2);
  EXPECT_EQ(s1.GetHashCode(), s2.GetHashCode());
  DecalProperty d1{nullptr, "Sand", {}, {}}, d2{nullptr, "Sand", {engine::Ref<GameObject>()}, {}};
  EXPECT_TRUE(d1 == d2);
  EXPECT_EQ(d1.GetHashCode(), d2.GetHashCode());
}

}  // namespace
}  // namespace weapontest
