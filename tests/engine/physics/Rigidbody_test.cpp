/*
 * Drives rigid bodies through short simulated worlds and compares the resulting positions and
 * velocities with values worked out by hand. A test declares its World first, then creates
 * objects, advances the simulation and reads the body back. The force and explosion tests are
 * tables of cases, each table run through one test body. The expected numbers rest on a fixed step
 * of 0.02 s, so changing the step length means working them out again.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "PhysicsTestSupport.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

using testing_physics::MakeBox;
using testing_physics::StepOnce;
using testing_physics::Steps;

// The position is set before any component is added, so the body starts at that pose and is not
// teleported to it later. Callers get the Rigidbody and reach the object through its transform()
// or gameObject().
Rigidbody* MakeBall(const Vector3& position, float radius = 0.5f, float mass = 1.0f, bool gravity = true) {
  GameObject* go = GameObject::Create("ball");
  go->transform().SetPosition(position);
  go->AddComponent<SphereCollider>()->SetRadius(radius);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(mass);
  rb->SetUseGravity(gravity);
  return rb;
}

// The floor is 1 high and centred at y = -0.5, so its top lies at y = 0 and a crate of height 1
// must rest with its centre at 0.5.
TEST(Rigidbody, FallsOntoABoxAndComesToRest) {
  World world;
  MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* crate = GameObject::Create("crate");
  crate->transform().SetPosition({0, 3, 0});
  crate->AddComponent<BoxCollider>();
  auto* rb = crate->AddComponent<Rigidbody>();
  // The limit keeps a crate that never settles from running the test forever. ASSERT ends the test
  // in that case, because the rest pose means nothing while the crate still moves.
  ASSERT_TRUE(world.RunUntil([&] { return rb->IsSleeping(); }, 60 * 10));
  EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate->transform().Position().x, 0, 1e-3);
  EXPECT_LT(rb->Velocity().Magnitude(), 0.05f);
  EXPECT_EQ(crate->transform().Rotation(), Quaternion::identity);
}

TEST(Rigidbody, FreeFallFollowsGravityAndItsSwitch) {
  World world;
  Rigidbody* falling = MakeBall({0, 100, 0});
  Rigidbody* floating = MakeBall({5, 100, 0}, 0.5f, 1, false);
  // 50 steps of 0.02 s make one second, so the falling ball must have gained exactly one second of
  // gravity, -9.81.
  Steps(world, 50);
  EXPECT_NEAR(falling->Velocity().y, -9.81f, 1e-3);
  EXPECT_NEAR(floating->transform().Position().y, 100, 1e-5);
  Physics::SetGravity({0, 0, 0});
  Steps(world, 10);
  // Removing gravity stops further acceleration but takes away no speed already gained, so the
  // value is the same as before the ten steps.
  EXPECT_NEAR(falling->Velocity().y, -9.81f, 1e-3);
  floating->SetUseGravity(true);
  Physics::SetGravity({0, -1, 0});
  Steps(world, 10);
  // The ball was at rest until its switch was turned on, so ten steps at -1 give 10 × 0.02 × -1 =
  // -0.2.
  EXPECT_NEAR(floating->Velocity().y, -0.2f, 1e-4);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedVx;  // after one step, mass 2, force (10, 0, 0)
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsDefined) {
  World world;
  Rigidbody* rb = MakeBall({0, 0, 0}, 0.5f, 2, false);
  // The push is along x with gravity off, so nothing else contributes to the velocity that is read
  // after the step.
  rb->AddForce({10, 0, 0}, GetParam().mode);
  StepOnce(world);
  EXPECT_NEAR(rb->Velocity().x, GetParam().expectedVx, 1e-4);
}

// For a force of 10 on mass 2, Force divides by mass and scales by the step: 10 / 2 × 0.02 = 0.1.
// Acceleration leaves out the mass: 10 × 0.02 = 0.2. Impulse leaves out the step: 10 / 2 = 5.
// VelocityChange leaves out both and adds 10.
INSTANTIATE_TEST_SUITE_P(Cases, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExplosionCase {
  const char* name;
  float force, radius, upwards;
  ForceMode mode;
  // The velocity one step after the blast, starting from rest and without gravity.
  Vector3 expectedVelocity;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ExplosionCase& c, std::ostream* os) { *os << c.name; }

class Explosion : public ::testing::TestWithParam<ExplosionCase> {};

// A ball of radius 0.5 and mass 2 at (0, 0, 3); the blast at the origin. Its nearest point is
// 2.5 m away, so with radius 10 the fall-off is 1 - 2.5 / 10 = 0.75.
TEST_P(Explosion, MatchesHandComputedValues) {
  World world;
  Rigidbody* rb = MakeBall({0, 0, 3}, 0.5f, 2, false);
  const auto& c = GetParam();
  rb->AddExplosionForce(c.force, Vector3::zero, c.radius, c.upwards, c.mode);
  StepOnce(world);
  // Measuring the length of the difference checks all three components at once, so a push in a
  // wrong direction fails even if its strength is right.
  EXPECT_NEAR((rb->Velocity() - c.expectedVelocity).Magnitude(), 0, 1e-4) << rb->Velocity().ToString();
}

const float kTilt = 1.0f / std::sqrt(10.0f);  // direction (0, 1, 3) / √10 from (0, -1, 0)

// With fall-off 0.75, an impulse of 100 on mass 2 gives 100 × 0.75 / 2 = 37.5. The upwards value
// of 1 lowers the point the push comes from, but the fall-off still uses the real centre, so the
// speed stays 37.5 and just the direction tilts. Radius 2 is short of the 2.5 m distance and gives
// nothing, while radius 0 means no fall-off: 100 / 2 = 50. VelocityChange skips the mass, 10 ×
// 0.75 = 7.5, and Force scales by the step, 37.5 × 0.02 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Cases, Explosion,
    ::testing::Values(ExplosionCase{"Impulse", 100, 10, 0, ForceMode::Impulse, {0, 0, 75.0f / 2}},
                      ExplosionCase{
                          "Upwards", 100, 10, 1, ForceMode::Impulse, {0, 37.5f * kTilt, 37.5f * 3 * kTilt}},
                      ExplosionCase{"OutOfReach", 100, 2, 0, ForceMode::Impulse, {0, 0, 0}},
                      ExplosionCase{"NoFalloffAtRadiusZero", 100, 0, 0, ForceMode::Impulse, {0, 0, 50}},
                      ExplosionCase{"VelocityChange", 10, 10, 0, ForceMode::VelocityChange, {0, 0, 7.5f}},
                      ExplosionCase{"Force", 100, 10, 0, ForceMode::Force, {0, 0, 75.0f / 2 * 0.02f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, SettingTheTransformTeleportsAndKeepsVelocity) {
  World world;
  Rigidbody* rb = MakeBall({0, 0, 0}, 0.5f, 1, false);
  rb->SetVelocity({1, 0, 0});
  StepOnce(world);
  // Writing the transform replaces the simulated position, x included. The first step had moved x
  // to 0.02 and this puts it back to 0, so after the second step x is 0.02 and not 0.04.
  rb->transform().SetPosition({0, 50, 0});
  StepOnce(world);
  EXPECT_NEAR(rb->transform().Position().y, 50, 1e-4);
  EXPECT_NEAR(rb->transform().Position().x, 0.02f, 1e-4);
  EXPECT_NEAR(rb->Velocity().x, 1, 1e-4);
}

TEST(Rigidbody, AngularVelocityIsClamped) {
  World world;
  Rigidbody* rb = MakeBall({0, 0, 0}, 0.5f, 1, false);
  rb->SetAngularVelocity({0, 100, 0});
  // No step has run yet, so the limit of 7 must already be applied by the setter.
  EXPECT_NEAR(rb->AngularVelocity().Magnitude(), 7, 1e-4);
  // This path goes around the setter: the torque would add far more than 7, so the limit has to
  // hold after the step too.
  rb->AddTorque({0, 0, 1000}, ForceMode::VelocityChange);
  StepOnce(world);
  EXPECT_LE(rb->AngularVelocity().Magnitude(), 7 + 1e-3);
  // The limit belongs to the body and must be raised before the velocity is set, otherwise 30
  // would be cut to 7.
  rb->SetMaxAngularVelocity(50);
  rb->SetAngularVelocity({0, 30, 0});
  StepOnce(world);
  EXPECT_NEAR(rb->AngularVelocity().y, 30, 0.1);
}

TEST(Rigidbody, SleepAndWakeUp) {
  World world;
  Rigidbody* rb = MakeBall({0, 10, 0});
  StepOnce(world);
  EXPECT_FALSE(rb->IsSleeping());
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  Steps(world, 5);
  // The single step before Sleep gives a speed of 9.81 × 0.02 and moves the ball by that times
  // 0.02, about 0.0039. The five steps asleep must add nothing; awake they would have brought the
  // drop to about 0.08.
  EXPECT_NEAR(rb->transform().Position().y, 10 - 9.81f * 0.02f * 0.02f, 1e-3);
  rb->WakeUp();
  Steps(world, 10);
  // Ten steps from rest drop about 0.0039 × 55 = 0.216, to roughly 9.78, which is well past the
  // 9.9 mark.
  EXPECT_LT(rb->transform().Position().y, 9.9f);
}

// The pusher's front starts at x = 0.5 and the ball's near side at 1.1, so they touch after 0.6 m,
// around step 12. At the end the front is at 1.5 and the ball's centre should be near 2 or beyond;
// 1.9 leaves room for slight overlap.
TEST(Rigidbody, KinematicMovePositionReachesTheTargetAndPushes) {
  World world;
  GameObject* pusher = GameObject::Create("pusher");
  pusher->AddComponent<BoxCollider>();
  auto* kinematic = pusher->AddComponent<Rigidbody>();
  kinematic->SetIsKinematic(true);
  Rigidbody* ball = MakeBall({1.6f, 0, 0}, 0.5f, 1, false);
  for (int i = 1; i <= 20; ++i) {
    // A new target is given before each step because one step is enough to reach it. Moving 0.05
    // in 0.02 s is 2.5 m/s, and that speed is what the ball picks up a share of.
    kinematic->MovePosition({0.05f * static_cast<float>(i), 0, 0});
    StepOnce(world);
    EXPECT_NEAR(pusher->transform().Position().x, 0.05f * static_cast<float>(i), 1e-5);
  }
  EXPECT_GT(ball->transform().Position().x, 1.9f);
  EXPECT_GT(ball->Velocity().x, 0.5f);
}

TEST(Rigidbody, ChildCollidersMoveAsOneBodyAroundTheirCentreOfMass) {
  World world;
  GameObject* root = GameObject::Create("dumbbell");
  root->transform().SetPosition({0, 10, 0});
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  // Two equal boxes at local x = 1 and x = 3 put the shared centre of mass at x = 2, away from the
  // root's own origin. Just the root has a Rigidbody, so both boxes must count towards it.
  for (float x : {1.0f, 3.0f}) {
    GameObject* end = GameObject::Create("end");
    end->transform().SetParent(&root->transform(), false);
    end->transform().SetLocalPosition({x, 0, 0});
    end->AddComponent<BoxCollider>();
  }
  EXPECT_NEAR((rb->WorldCenterOfMass() - Vector3{2, 10, 0}).Magnitude(), 0, 1e-4);
  rb->SetAngularVelocity({0, 1, 0});
  Steps(world, 10);
  // Spinning about the centre of mass at (2, 10): the object's origin circles it.
  EXPECT_NEAR((root->transform().Position() - Vector3{2, 10, 0}).Magnitude(), 2, 1e-3);
  // A body turned about its origin instead would leave the root in place and carry this point
  // away.
  EXPECT_NEAR((rb->WorldCenterOfMass() - Vector3{2, 10, 0}).Magnitude(), 0, 1e-3);
}

TEST(Rigidbody, NestedBodiesEachKeepTheirOwnPose) {
  World world;
  Rigidbody* parent = MakeBall({0, 20, 0});
  Rigidbody* child = MakeBall({0, 0, 0});
  child->transform().SetParent(&parent->transform(), false);
  child->transform().SetLocalPosition({3, 0, 0});
  // Both bodies fall for half a second. If the child also took over its parent's movement through
  // the hierarchy, it would drop twice as far and the heights would differ.
  Steps(world, 25);
  EXPECT_NEAR(child->transform().Position().y, parent->transform().Position().y, 1e-4);
  EXPECT_NEAR(child->transform().Position().x, 3, 1e-4);
  EXPECT_NEAR(child->Velocity().y, parent->Velocity().y, 1e-4);
}

TEST(Rigidbody, IgnoredLayersPassThroughEachOther) {
  World world;
  MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10})->gameObject().SetLayer(11);
  Rigidbody* rb = MakeBall({0, 1, 0});
  rb->gameObject().SetLayer(8);
  // The pair is set as (8, 11) and read as (11, 8), since the order of the two layers must not
  // matter.
  Physics::IgnoreLayerCollision(8, 11);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 8));
  // One second of free fall takes the ball about 5 m down, far below the floor it started 1 m
  // above.
  Steps(world, 50);
  EXPECT_LT(rb->transform().Position().y, -1);
  Physics::IgnoreLayerCollision(8, 11, false);
  rb->transform().SetPosition({0, 1, 0});
  // Without this the ball would keep the roughly 9.81 m/s it gained while falling through, and the
  // second part would not start from rest.
  rb->SetVelocity(Vector3::zero);
  Steps(world, 60);
  EXPECT_NEAR(rb->transform().Position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace engine
