/*
 * Drives a capsule controller through small box levels and checks where it ends up, what its flags
 * report and which messages it causes. The table repeats one motion in a fresh world per case and
 * compares the final position with the flags of the last move; the fixture tests cover sliding,
 * hit reports, velocity, crouching, triggers and bodies. A move changes the position at once,
 * while trigger messages need a physics step, so those tests step the world after moving.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>

#include "PhysicsTestSupport.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

using testing_physics::MakeBox;
using testing_physics::Probe;
using testing_physics::StepOnce;

// Gap the controller keeps from surfaces. Against a wall face at z = 1 it stops with its centre at
// 1 - 0.5 - 0.08 = 0.42.
constexpr float kSkin = 0.08f;
constexpr float kStand = kSkin;  // the object's y when standing on the floor (pivot at the feet)
constexpr float kNoCheck = NAN;

// Floor top at y = 0. The controller: height 2, radius 0.5, centre (0, 1, 0), step 0.3, slope 45°.
struct ControllerCase {
  const char* name;
  // Runs once the world and the floor exist, and before the player is created.
  std::function<void()> level;
  Vector3 start;
  Vector3 motion;
  int moves;
  // Flags of the last move alone; earlier moves may report others, as in Landing, which starts in
  // the air.
  CollisionFlags flags;
  Vector3 end;  // NaN components are not checked
  float tolerance = 0.02f;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.name; }

// The slab's lower top edge lies on the origin, so the slope begins there and covers positive z.
// At 30 degrees normal is about (0, 0.87, -0.5) and along (0, 0.5, 0.87), which puts the centre
// near (0, 4.57, 8.91).
void Ramp(float degrees) {
  // A long slab tilted so that its top rises along +z, crossing y = 0 near z = 0.
  GameObject* go = GameObject::Create("ramp");
  float t = degrees * Mathf::Deg2Rad;
  go->transform().SetRotation(Quaternion::Euler(-degrees, 0, 0));
  // Centre placed so the top face passes through the origin: centre = -normal * 0.5 + along * 10.
  Vector3 normal{0, std::cos(t), -std::sin(t)}, along{0, std::sin(t), std::cos(t)};
  go->transform().SetPosition(normal * -0.5f + along * 10.0f);
  go->AddComponent<BoxCollider>()->SetSize({10, 1, 20});
}

class ControllerTable : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(ControllerTable, Moves) {
  const ControllerCase& c = GetParam();
  World world;
  MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  c.level();
  GameObject* player = GameObject::Create("player");
  player->transform().SetPosition(c.start);
  auto* cc = player->AddComponent<CharacterController>();
  cc->SetCenter({0, 1, 0});
  CollisionFlags flags = CollisionFlags::None;
  for (int i = 0; i < c.moves; ++i) flags = cc->Move(c.motion);
  EXPECT_EQ(static_cast<int>(flags), static_cast<int>(c.flags));
  // Being grounded has to agree with the Below bit of the last move, whatever else was touched.
  EXPECT_EQ(cc->IsGrounded(), HasFlag(c.flags, CollisionFlags::Below));
  Vector3 p = player->transform().Position();
  for (int k = 0; k < 3; ++k) {
    if (!std::isnan(c.end[k])) {
      EXPECT_NEAR(p[k], c.end[k], c.tolerance) << "axis " << k << " at " << p.ToString();
    }
  }
}

const auto None = CollisionFlags::None;
const auto Below = CollisionFlags::Below;
const auto Sides = CollisionFlags::Sides;
const auto Above = CollisionFlags::Above;

// Climbing 30 degrees to z = 5 gives 2.89 for the surface, plus 0.58 - 0.5 for the round bottom
// and 0.08 of skin, so y is about 3.04. At 60 degrees, past the slope limit, y must stay at
// standing height. The closing lambda turns the case name into the test name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerTable,
    ::testing::Values(
        ControllerCase{"Standing", [] {}, {0, kStand, 0}, {0, -0.1f, 0}, 5, Below, {0, kStand, 0}},
        ControllerCase{"Landing", [] {}, {0, 2, 0}, {0, -0.5f, 0}, 10, Below, {0, kStand, 0}},
        ControllerCase{"IntoAWall",
                       [] {
                         // The near face is at z = 1. The moves ask for 2 m in total, and the wall
                         // cuts that to 0.42.
                         MakeBox("wall", {0, 2, 1.5f}, {10, 4, 1});
                       },
                       {0, kStand, 0},
                       {0, -0.05f, 0.1f},
                       20,
                       Sides | Below,
                       {0, kStand, 1 - 0.5f - kSkin}},
        ControllerCase{"SlidingAlongAWall",
                       [] {
                         // The wall takes the z part of the motion and leaves x whole: 20 moves of
                         // 0.1 still reach x = 2.
                         MakeBox("wall", {0, 2, 1.5f}, {20, 4, 1});
                       },
                       {0, kStand, 0},
                       {0.1f, -0.05f, 0.1f},
                       20,
                       Sides | Below,
                       {2.0f, kStand, 1 - 0.5f - kSkin},
                       0.05f},
        ControllerCase{"StepWithinTheOffset",
                       [] {
                         // The 0.25 rise is under the 0.3 step offset, so the player goes up
                         // without reporting Sides and loses no forward distance.
                         MakeBox("step", {0, 0.125f, 6}, {10, 0.25f, 10});
                       },
                       {0, kStand, 0},
                       {0, -0.05f, 0.1f},
                       20,
                       Below,
                       {0, 0.25f + kStand, 2.0f}},
        ControllerCase{"StepAboveTheOffset",
                       [] {
                         // At 0.6 the same edge exceeds the step offset and acts as a wall.
                         MakeBox("step", {0, 0.3f, 6}, {10, 0.6f, 10});
                       },
                       {0, kStand, 0},
                       {0, -0.05f, 0.1f},
                       20,
                       Sides | Below,
                       {0, kStand, 1 - 0.5f - kSkin}},
        ControllerCase{"OffALedge",
                       [] {
                         // The ledge ends at z = 0. The moves ask for at most 1 m of descent from
                         // 2.08, so the player is still in the air at the end and no flag is set.
                         MakeBox("ledge", {0, 1, -5}, {10, 2, 10});
                       },
                       {0, 2 + kStand, -0.5f},
                       {0, -0.05f, 0.1f},
                       20,
                       None,
                       {0, kNoCheck, 1.5f}},
        ControllerCase{"JumpUnderACeiling",
                       [] {
                         // The underside is at 2.3 and the capsule is 2 high, so the jump of 0.5
                         // is cut to a final y of 0.22.
                         MakeBox("ceiling", {0, 2.8f, 0}, {10, 1, 10});
                       },
                       {0, kStand, 0},
                       {0, 0.5f, 0},
                       1,
                       Above,
                       {0, 2.3f - 2 - kSkin, 0}},
        ControllerCase{
            "GentleSlopeIsClimbed",
            [] { Ramp(30); },
            {0, 2.0f, 3},
            {0, -0.05f, 0.1f},
            20,
            Below,
            // The capsule's round bottom touches the slope; the skin is kept straight down.
            {0, std::tan(30 * Mathf::Deg2Rad) * 5 + 0.5f / std::cos(30 * Mathf::Deg2Rad) - 0.5f + kSkin, 5},
            0.02f},
        ControllerCase{"SteepSlopeIsRefused",
                       [] { Ramp(60); },
                       {0, kStand, -1},
                       {0, -0.2f, 0.1f},
                       30,
                       Sides | Below,
                       {0, kStand, kNoCheck},
                       0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

class ControllerFixture : public ::testing::Test {
 protected:
  // Declared first because members are initialised in order and the objects below are created in
  // this world.
  World world;
  BoxCollider* floor = MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* player = GameObject::Create("player");
  CharacterController* cc = player->AddComponent<CharacterController>();
  Probe* probe = player->AddComponent<Probe>();
  void SetUp() override {
    cc->SetCenter({0, 1, 0});
    player->transform().SetPosition({0, kStand, 0});
  }
};

TEST_F(ControllerFixture, SteepSlopeSlidesDownUnderGravity) {
  Ramp(60);
  player->transform().SetPosition({0, 4, 2});  // just above the surface (y = 3.46 at z = 2)
  float startZ = 2;
  // Only the first five moves must not report Below: later ones may have reached the flat floor at
  // the foot of the ramp.
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(HasFlag(cc->Move({0, -0.2f, 0}), CollisionFlags::Below) && i < 5);
  EXPECT_LT(player->transform().Position().z, startZ - 0.5f);
  // Grounded is acceptable down by the floor, but not while still up on the steep face.
  EXPECT_FALSE(cc->IsGrounded() && player->transform().Position().y > 1);
}

TEST_F(ControllerFixture, ReportsHitsDuringTheMove) {
  BoxCollider* wall = MakeBox("wall", {0, 2, 1.5f}, {10, 4, 1});
  cc->Move({0, 0, 2});
  ASSERT_FALSE(probe->controllerHits.empty());
  const ControllerColliderHit& hit = probe->controllerHits.front();
  EXPECT_EQ(hit.collider, wall);
  EXPECT_EQ(hit.controller, cc);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3);
  EXPECT_NEAR(hit.point.z, 1, 1e-2);
  EXPECT_EQ(hit.moveDirection, Vector3::forward);
  // The distance covered before the contact, 0.42, and not the 2 m asked for.
  EXPECT_NEAR(hit.moveLength, 1 - 0.5f - kSkin, 0.02f);
}

TEST_F(ControllerFixture, VelocityIsTheMoveOverTheFrameTime) {
  world.Frame();
  world.Frame();
  cc->Move({0.1f, -0.01f, 0});
  EXPECT_NEAR(cc->Velocity().x, 0.1f * 60, 1e-2);
  // The floor blocks the downward part, so velocity reflects the distance really moved and not the
  // request. In x, 0.1 m in a 1/60 s frame is 6 m/s.
  EXPECT_NEAR(cc->Velocity().y, 0, 1e-2);
}

TEST_F(ControllerFixture, SimpleMoveFallsAndLands) {
  player->transform().SetPosition({0, 3, 0});
  int frames = 0;
  // SimpleMove takes a speed and adds the fall itself, so the loop passes no downward motion. The
  // cap of 300 frames ends the test if the player never lands.
  while (!cc->IsGrounded() && frames < 300) {
    world.Frame();
    cc->SimpleMove({1, 0, 0});
    ++frames;
  }
  EXPECT_TRUE(cc->IsGrounded());
  EXPECT_NEAR(player->transform().Position().y, kStand, 0.02f);
  EXPECT_GT(frames, 30);  // about 0.75 s of fall
  float x = player->transform().Position().x;
  world.Frame();
  EXPECT_TRUE(cc->SimpleMove({1, 0, 0}));
  EXPECT_NEAR(player->transform().Position().x, x + 1.0f / 60, 1e-3);
}

TEST_F(ControllerFixture, CrouchingWithTheCentreKeepsTheFeetDown) {
  cc->SetHeight(1);
  // The centre has to drop with the height: 0.5 - 1 / 2 = 0 keeps the capsule's bottom at the
  // pivot. Left at 1, the bottom would hang 0.5 above it.
  cc->SetCenter({0, 0.5f, 0});
  EXPECT_EQ(cc->Move({0, -0.1f, 0}), CollisionFlags::Below);
  EXPECT_NEAR(player->transform().Position().y, kStand, 0.02f);
  EXPECT_NEAR(cc->Bounds().Max().y, kStand + 1, 0.02f);
  // Fits under a 1.5 m gap now.
  MakeBox("table", {0, 2, 2}, {4, 1, 4});
  // The table's underside is at 1.5 and the crouched top at 1.08. A standing player, with its top
  // at 2.08, would not fit.
  for (int i = 0; i < 20; ++i) cc->Move({0, -0.05f, 0.1f});
  EXPECT_NEAR(player->transform().Position().z, 2, 0.02f);
}

TEST_F(ControllerFixture, IgnoresTriggersButTakesPartInThem) {
  BoxCollider* zone = MakeBox("zone", {0, 1, 2}, {4, 2, 1}, true);
  Probe* zoneProbe = zone->gameObject().AddComponent<Probe>();
  for (int i = 0; i < 20; ++i) cc->Move({0, -0.05f, 0.1f});
  EXPECT_NEAR(player->transform().Position().z, 2, 0.02f);
  // Moving into the zone is not enough for a message; the overlap is reported by the step.
  StepOnce(world);
  EXPECT_EQ(zoneProbe->triggerEnter, 1);
  EXPECT_EQ(probe->triggerEnter, 1);
  // Another 3 m leads to z = 5, well clear of the zone's far face at 2.5.
  for (int i = 0; i < 30; ++i) cc->Move({0, -0.05f, 0.1f});
  StepOnce(world);
  EXPECT_EQ(zoneProbe->triggerExit, 1);
  EXPECT_EQ(probe->collisionEnter, 0);
}

TEST_F(ControllerFixture, IsNotPushedByBodiesAndIsAnObstacleToThem) {
  GameObject* ball = GameObject::Create("ball");
  ball->transform().SetPosition({0, 1, -3});
  ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 8});
  for (int i = 0; i < 40; ++i) StepOnce(world);
  EXPECT_NEAR(player->transform().Position().z, 0, 1e-5);
  // Unhindered, 40 steps of 0.02 s at 8 m/s would carry the ball 6.4 m to z = 3.4. It must remain
  // on the near side of the capsule, whose surface is at z = -0.5.
  EXPECT_LT(ball->transform().Position().z, -0.5f);
}

TEST_F(ControllerFixture, HitHandlerMayMoveTheControllerAgain) {
  MakeBox("wall", {0, 2, 1.5f}, {10, 4, 1});
  int nested = 0;
  struct Bouncer : Behaviour {
    CharacterController* cc;
    int* nested;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
      // Reacts to the wall alone; a floor hit has an upward normal and must not start another
      // move.
      if (hit.normal.z < -0.5f) {
        ++*nested;
        cc->Move({0, 0, -1});
      }
    }
  };
  auto* bouncer = player->AddComponent<Bouncer>();
  bouncer->cc = cc;
  bouncer->nested = &nested;
  cc->Move({0, 0, 2});
  EXPECT_EQ(nested, 1);
  // The nested move of -1 starts from the contact at 0.42 and must survive the outer move, which
  // may neither restore its own result nor carry on forward.
  EXPECT_NEAR(player->transform().Position().z, 1 - 0.5f - kSkin - 1, 0.02f);
}

}  // namespace
}  // namespace engine
