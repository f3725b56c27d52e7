/*
 * Puts a player's health component through damage, healing, falls, regeneration and death, and
 * checks the numbers and side effects that come out. Tests mostly build a PlayerWorld, act on it
 * through w.health, then step it with Frame, Frames or Seconds, because shakes, regeneration and
 * the death camera play out over time. Damage and fall rules run from tables whose rows become
 * named test instances. The hit marker's handler and the time scale are static and outlive a
 * world, so a test that changes one puts it back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "PlayerTestSupport.h"
#include "game/gameplay/player/PlayerHitMarker.h"
#include "game/gameplay/player/ShakeCamera.h"

namespace player_test {
namespace {

struct DamageCase {
  const char* name;
  int start;
  int minHealth;
  int damage;
  int expected;
};

class Damage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damage, FloorsAtTheMinimumAndCountsTheAbsoluteAmount) {
  const DamageCase& c = GetParam();
  PlayerWorld w;
  // The setters run before the subscription below, so the vector holds only what TakeDamage
  // raised.
  w.health->SetHealth(c.start);
  w.health->SetMinHealth(c.minHealth);
  std::vector<int> changes;
  auto sub = w.health->OnHealthChanged().Subscribe([&](IHealth*, int delta) { changes.push_back(delta); });
  w.health->TakeDamage(c.damage);
  EXPECT_EQ(w.health->GetHealth(), c.expected);
  // Damage that leaves health unchanged must raise no event. Otherwise the delta is what was
  // really lost: Overkill takes 500 from 20 and reports -20, not -500.
  if (c.expected != c.start) {
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], c.expected - c.start) << "the event carries new minus old";
  } else {
    EXPECT_TRUE(changes.empty());
  }
}

// FloorAtMinimum: 50 - 45 would be 5, below the minimum of 10, so health stops at 10 and the event
// carries -40. A negative amount counts by its size, so -25 takes 100 to 75. INT_MIN has no
// positive int counterpart, so plainly negating it would overflow; the row expects it to act as a
// huge hit.
INSTANTIATE_TEST_SUITE_P(Cases, Damage,
                         ::testing::Values(DamageCase{"Simple", 100, 0, 30, 70},
                                           DamageCase{"Overkill", 20, 0, 500, 0},
                                           DamageCase{"FloorAtMinimum", 50, 10, 45, 10},
                                           DamageCase{"NegativeHurtsToo", 100, 0, -25, 75},
                                           DamageCase{"IntMinSaturates", 100, 0, INT_MIN, 0},
                                           DamageCase{"IntMaxSaturates", 100, 0, INT_MAX, 0},
                                           DamageCase{"DeadIgnoresDamage", 0, 0, 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FPHealth, SetHealthClampsAndOnlyARiseShowsTheRestoreEffect) {
  PlayerWorld w;
  EXPECT_EQ(w.health->GetHealth(), 100);
  EXPECT_EQ(w.health->RestoreEffectsShown(), 0) << "the start-up health shows no effect";
  // 500 is clamped to the maximum of 100, where health already was, so this is no rise and adds
  // nothing to the effect count read further down.
  w.health->SetHealth(500);
  EXPECT_EQ(w.health->GetHealth(), 100);
  w.health->SetHealth(-5);
  EXPECT_EQ(w.health->GetHealth(), 0);
  EXPECT_FALSE(w.health->IsAlive());
  // The first real rise, from 0 to 40. It also shows that SetHealth can bring a dead player back.
  w.health->SetHealth(40);
  EXPECT_EQ(w.health->RestoreEffectsShown(), 1);
  w.health->SetMaxHealth(0);
  EXPECT_EQ(w.health->GetHealthPercent(), 0.0f) << "no division by a zero maximum";
}

TEST(FPHealth, HitsAddACameraShakeThatEnds) {
  PlayerWorld w;
  auto* pivot = w.player->transform().Find("ShakePivot");
  auto* shake = pivot->gameObject().AddComponent<ShakeCamera>();
  w.Frame();
  w.health->TakeDamage(10);
  EXPECT_EQ(shake->EventCount(), 1);
  // 0.6 s outlasts the hit's shake, so the event must have been removed by then and not merely
  // faded.
  w.Seconds(0.6f);
  EXPECT_EQ(shake->EventCount(), 0);
  EXPECT_NEAR(pivot->LocalPosition().Magnitude(), 0, 0.02f) << "the shake leaves the pivot where it was";
}

TEST(ShakeCamera, AZeroDurationShakeEndsAtOnceWithoutNaN) {
  engine::World world;
  auto* go = engine::GameObject::Create("pivot");
  auto* shake = go->AddComponent<ShakeCamera>();
  // A ratio of elapsed time to a zero duration can be NaN, and a NaN written to the pivot would
  // spoil its position, so the components are checked after the event is gone.
  shake->AddShakeEvent(ShakeCamera::ShakeProperties::Empty());
  world.Frame();
  EXPECT_EQ(shake->EventCount(), 0);
  Vector3 p = go->transform().LocalPosition();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  // With the time scale at 0 the frame advances no game time, so the new shake is evaluated
  // without progress.
  engine::Time::SetTimeScale(0);
  shake->AddShakeEvent(ShakeCamera::HitShakeProperties());
  world.Frame();
  p = go->transform().LocalPosition();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) << "paused shakes stay finite";
  // The scale is static; left at 0 it would freeze the tests that run later in the same process.
  engine::Time::SetTimeScale(1);
}

// Where the damage came from, as the HUD's marker sees it.
TEST(FPHealth, DamageFromTheLeftMarksTheLeft) {
  PlayerWorld w;
  w.Frames(2);
  std::vector<float> angles;
  // The angle is taken inside the handler, at the moment of the hit, so it uses the rotation the
  // player has then.
  PlayerHitMarker::SetHandler([&](engine::Transform* from) {
    angles.push_back(PlayerHitMarker::DirectionAngle(w.player->transform(), from->Position()));
  });
  auto* left = engine::GameObject::Create("left");
  left->transform().SetPosition(w.Position() + Vector3{-5, 0, 0});
  auto* right = engine::GameObject::Create("right");
  // This source is also 1 m higher, yet 90 degrees is expected: height does not enter the angle.
  right->transform().SetPosition(w.Position() + Vector3{5, 1, 0});
  auto* behind = engine::GameObject::Create("behind");
  behind->transform().SetPosition(w.Position() + Vector3{0, 0, -5});
  w.health->TakeDamage(5, &left->transform());
  w.health->TakeDamage(5, &right->transform());
  w.health->TakeDamage(5, &behind->transform());
  // Turned to face +x, the shooter on the old left is now behind.
  w.player->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  w.health->TakeDamage(5, &left->transform());
  // The handler captures locals by reference and is stored statically, so it is cleared before
  // they go out of scope.
  PlayerHitMarker::SetHandler({});
  ASSERT_EQ(angles.size(), 4u);
  EXPECT_NEAR(angles[0], -90, 0.5f);
  EXPECT_NEAR(angles[1], 90, 0.5f);
  // Straight behind may come out as 180 or -180, so only the size is compared.
  EXPECT_NEAR(std::abs(angles[2]), 180, 0.5f);
  EXPECT_NEAR(std::abs(angles[3]), 180, 0.5f);
  w.health->TakeDamage(5, nullptr);  // no source, no marker, no crash
}

// One fall: the height dropped and the total damage expected from the bands set in the test below.
struct FallCase {
  const char* name;
  float drop;  // m
  int damage;
};

class FallDamage : public ::testing::TestWithParam<FallCase> {};

TEST_P(FallDamage, BandsAreExclusiveAndEveryMatchingBandHurts) {
  const FallCase& c = GetParam();
  PlayerWorld w;
  // The maximum goes up first because SetHealth clamps to it. 5000 leaves room for the 1000 band,
  // so the damage can be read from the health lost.
  w.health->SetMaxHealth(5000);
  w.health->SetHealth(5000);
  // Each entry is damage, lower height, upper height. The last band overlaps the first two on
  // purpose, and its place at the end shows that bands need not be sorted.
  w.health->SetFallDamagePropertiesRange({{25, 4, 8}, {60, 8, 15}, {1000, 15, 1e6f}, {7, 6, 10}});
  w.Frames(3);
  // Heights that are exact in floats, so the edges are the edges.
  w.player->transform().SetPosition({0, 1, 0});
  // Forgets heights seen during the warm-up frames, so the fall is measured from the positions set
  // here.
  w.health->ResetFallReference();
  w.health->FallDamageProcessing(false);
  w.player->transform().SetPosition({0, 1 + c.drop, 0});
  w.health->FallDamageProcessing(false);
  w.player->transform().SetPosition({0, 1, 0});
  // The flag says whether the player is grounded. The two airborne calls see the start and the
  // top, and this landing call measures from the top down to y = 1, which is exactly the drop.
  w.health->FallDamageProcessing(true);
  EXPECT_EQ(5000 - w.health->GetHealth(), c.damage);
}

// A height equal to a band's edge is outside it. 7 m lies in 4-8 and 6-10, so 25 + 7 = 32. 8 m is
// excluded from both 4-8 and 8-15, leaving 7 from 6-10. 20 m meets only the 1000 band.
INSTANTIATE_TEST_SUITE_P(Cases, FallDamage,
                         ::testing::Values(FallCase{"Hop", 1, 0}, FallCase{"AtTheLowerEdge", 4, 0},
                                           FallCase{"FirstBand", 5, 25},
                                           FallCase{"TwoOverlappingBands", 7, 32},
                                           FallCase{"AtTheSharedEdge", 8, 7}, FallCase{"High", 20, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FPHealth, ARealFallHurtsButASpawnOrTeleportDoesNot) {
  // Spawned below 0 and teleported 10 m down: neither is a fall.
  PlayerWorld w({0, -20 + kStandY, 0}, false);
  // Boxes are placed by their centre, so a 1 m thick box at -20.5 has its top at -20, and the
  // other one at -40.
  Box("deep floor", {0, -20.5f, 0}, {60, 1, 60});
  Box("low floor", {50, -40.5f, 0}, {20, 1, 20});
  w.health->SetFallDamagePropertiesRange({{25, 4, 8}, {60, 8, 15}, {1000, 15, 1e6f}});
  w.Frames(30);
  EXPECT_EQ(w.health->GetHealth(), 100);
  // If this move counted as a fall it would land in the 1000 band and kill, so full health shows
  // that teleporting resets the fall height.
  w.controller->Teleport({50, -40 + kStandY, 0}, engine::Quaternion::identity);
  w.Frames(30);
  EXPECT_EQ(w.health->GetHealth(), 100);
  // Dropped from 6 m above the floor: the first band.
  w.controller->Teleport({50, -40 + kStandY + 6, 0}, engine::Quaternion::identity);
  w.Frames(120);
  EXPECT_EQ(w.health->GetHealth(), 75);
}

TEST(FPHealth, RegenerationStepsUpToTheMaximumAfterTheDelay) {
  PlayerWorld w;
  w.health->RegenirationActive(true);
  // The values are step interval, health per step and delay after a hit. From 93, the first step
  // comes as the 1 s delay ends (98) and the next 0.5 s later, where 103 is capped at 100.
  w.health->GetRegenerationSystem().SetRegenerationProperties({0.5f, 5, 1.0f});
  w.health->SetHealth(100);
  w.health->TakeDamage(7);
  EXPECT_EQ(w.health->GetHealth(), 93);
  w.Seconds(0.9f);
  EXPECT_EQ(w.health->GetHealth(), 93) << "nothing during the delay";
  w.Seconds(0.2f);
  EXPECT_EQ(w.health->GetHealth(), 98);
  w.Seconds(0.5f);
  EXPECT_EQ(w.health->GetHealth(), 100);
  EXPECT_FALSE(w.health->GetRegenerationSystem().IsRunning());
  // Each hit restarts the delay.
  w.health->TakeDamage(10);
  w.Seconds(0.8f);
  w.health->TakeDamage(10);
  w.Seconds(0.8f);
  // 1.6 s have passed since the first hit but only 0.8 s since the second, so no step has run: 100
  // - 10 - 10 = 80.
  EXPECT_EQ(w.health->GetHealth(), 80);
}

TEST(FPHealth, DeathMovesTheCameraAndARevivePutsItBack) {
  PlayerWorld w;
  auto* pivot = w.player->transform().Find("ShakePivot");
  auto* target = engine::GameObject::Create("DeathCameraTarget");
  target->transform().SetParent(pivot, false);
  target->transform().SetLocalPosition({0, -0.5f, -0.6f});
  DeathCamera& death = w.health->GetDeathCamera();
  death.SetCamera(&w.camera->transform());
  death.SetLookAtTransform(&target->transform());
  // Behaviours listed here are switched off at death and on again at revival; the controller
  // stands for them below.
  death.SetComponentsRange({engine::Ref<engine::Behaviour>(w.controller)});
  death.Initialize(w.health);
  w.Frames(3);
  // Taken after a few frames, so the revived pose is compared with the settled one.
  Vector3 head = w.camera->transform().LocalPosition();
  w.health->TakeDamage(1000);
  w.Seconds(1.5f);
  EXPECT_TRUE(death.IsProcessing());
  EXPECT_FALSE(w.controller->Enabled());
  EXPECT_LT(w.camera->transform().LocalPosition().y, head.y - 0.8f);
  // Raising health above 0 is what revives. One frame must then be enough to end the death camera
  // and restore the head position.
  w.health->SetHealth(50);
  w.Frame();
  EXPECT_FALSE(death.IsProcessing());
  EXPECT_TRUE(w.controller->Enabled());
  EXPECT_NEAR((w.camera->transform().LocalPosition() - head).Magnitude(), 0, 1e-4f);
}

}  // namespace
}  // namespace player_test
