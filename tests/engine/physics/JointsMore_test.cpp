// Fixed and configurable joints, freeze flags, continuous collision and per-pair ignores.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {

using testing_physics::MakeBox;
using testing_physics::Probe;
using testing_physics::Steps;

// Makes a 0.5 m cube with a dynamic body. Half its size is 0.25, which is the height at which it
// rests on a floor at y = 0.
Rigidbody* Body(const char* name, const Vector3& at, bool gravity = true) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(at);
  go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetUseGravity(gravity);
  return rb;
}

TEST(FixedJoint, HoldsABodyToTheWorldAndToAnotherBody) {
  World world;
  Rigidbody* hung = Body("hung", {0, 3, 0});
  hung->gameObject().AddComponent<FixedJoint>();  // no connected body: the world
  // No gravity here, but the passenger still has its weight, so the pair may sink together. The
  // later checks are therefore relative to the carrier.
  Rigidbody* carrier = Body("carrier", {5, 3, 0}, false);
  Rigidbody* passenger = Body("passenger", {5, 4, 0});
  passenger->gameObject().AddComponent<FixedJoint>()->SetConnectedBody(carrier);
  Steps(world, 5);
  carrier->SetVelocity({2, 0, 0});
  carrier->SetAngularVelocity({0, 1, 0});
  Steps(world, 60);
  EXPECT_NEAR((hung->transform().Position() - Vector3{0, 3, 0}).Magnitude(), 0, 0.02f)
      << "gravity does not move it";
  // The passenger keeps its place and turn relative to the carrier.
  const Vector3 offset = carrier->transform().InverseTransformPoint(passenger->transform().Position());
  // In the carrier's own space the offset stays (0, 1, 0) however far the pair has moved or
  // turned, so a rigid hold needs no expected world position.
  EXPECT_NEAR((offset - Vector3{0, 1, 0}).Magnitude(), 0, 0.05f);
  EXPECT_LT(Quaternion::Angle(carrier->transform().Rotation(), passenger->transform().Rotation()), 2.0f);
  // Alone, 2 m/s for 1.2 s would cover 2.4 m. The bound asks for 0.5 m, as the carrier has to drag
  // the passenger along.
  EXPECT_GT(carrier->transform().Position().x, 5.5f);
}

// Builds three joints far apart in one world, gives each body a velocity that its joint must
// partly or wholly refuse, and looks at the result after 50 steps, which is one second.
TEST(ConfigurableJoint, LocksLimitsAndFreesEachAxis) {
  World world;
  // A slider on the world: free along x, locked on y and z, no turning.
  Rigidbody* slider = Body("slider", {0, 2, 0});
  auto* rail = slider->gameObject().AddComponent<ConfigurableJoint>();
  rail->SetXMotion(ConfigurableJointMotion::Free);
  rail->SetYMotion(ConfigurableJointMotion::Locked);
  rail->SetZMotion(ConfigurableJointMotion::Locked);
  // The setters share one signature, so a loop over member pointers can apply the same motion to
  // each axis.
  for (auto set : {&ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                   &ConfigurableJoint::SetAngularZMotion})
    (rail->*set)(ConfigurableJointMotion::Locked);
  // A tether: limited to 0.5 m on every linear axis, free to turn.
  Rigidbody* tethered = Body("tethered", {10, 2, 0});
  auto* tether = tethered->gameObject().AddComponent<ConfigurableJoint>();
  for (auto set :
       {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion})
    (tether->*set)(ConfigurableJointMotion::Limited);
  // Has an effect only on axes set to Limited, which here are all three linear ones.
  tether->SetLinearLimit(0.5f);
  // A hinge about its local z (the axis given as z): swings within ±30 degrees.
  Rigidbody* door = Body("door", {20, 2, 0});
  auto* hinge = door->gameObject().AddComponent<ConfigurableJoint>();
  // Joint axes follow this setting: the joint's x is now the door's z, so the angular x limits
  // below govern the turn about z, and locking angular y and z stops it from tilting.
  hinge->SetAxis(Vector3::forward);
  for (auto set :
       {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
        &ConfigurableJoint::SetAngularYMotion, &ConfigurableJoint::SetAngularZMotion})
    (hinge->*set)(ConfigurableJointMotion::Locked);
  hinge->SetAngularXMotion(ConfigurableJointMotion::Limited);
  hinge->SetLowAngularXLimit(-30);
  hinge->SetHighAngularXLimit(30);

  Steps(world, 2);
  // Pushes along the locked y and z as well as the free x, and tries to turn the slider about
  // every axis.
  slider->SetVelocity({3, 2, 1});
  slider->SetAngularVelocity({1, 1, 1});
  tethered->SetVelocity({0, 0, 4});
  door->SetAngularVelocity({0, 0, 5});
  Steps(world, 50);
  const Vector3 s = slider->transform().Position();
  // At 3 m/s the slider could travel 3 m in the second, so 1 m leaves room for losses.
  EXPECT_GT(s.x, 1.0f) << "free along x";
  EXPECT_NEAR(s.y, 2, 0.02f) << "gravity cannot pull it off the rail";
  EXPECT_NEAR(s.z, 0, 0.02f);
  EXPECT_LT(Quaternion::Angle(slider->transform().Rotation(), Quaternion::identity), 1.0f);
  const Vector3 t = tethered->transform().Position() - Vector3{10, 2, 0};
  EXPECT_LE(std::abs(t.y), 0.55f) << "hangs at the end of its limit";
  // Together with the check above, this puts the body 0.4 to 0.55 below its anchor: gravity has
  // used up the limit and the joint holds it there.
  EXPECT_LT(t.y, -0.4f);
  EXPECT_LE(std::abs(t.z), 0.55f);
  // Angle gives no sign, so a stop at either limit passes. Without limits, 5 rad/s for a second
  // would be about 286 degrees.
  const float swing = Quaternion::Angle(door->transform().Rotation(), Quaternion::identity);
  EXPECT_GT(swing, 10);
  EXPECT_LT(swing, 33);
  const Vector3 axis = door->transform().Rotation() * Vector3::forward;
  // A dot product of 0.999 allows a tilt of about 2.6 degrees.
  EXPECT_GT(Vector3::Dot(axis, Vector3::forward), 0.999f) << "turns about its hinge axis only";
}

TEST(Rigidbody, FreezeFlagsHoldTheirAxesAgainstForcesAndSetVelocities) {
  World world;
  MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* body = Body("body", {0, 0.25f, 0});
  body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  EXPECT_TRUE(body->FreezeRotation());
  Steps(world, 2);
  body->SetVelocity({5, 0, 3});
  body->AddTorque({0, 50, 50}, ForceMode::Impulse);
  // Pushing 0.25 above the centre would tip a free body over, so this tests the freeze about x,
  // while the torque tests y and z.
  body->AddForceAtPosition({0, 0, 200}, body->transform().Position() + Vector3{0, 0.25f, 0},
                           ForceMode::Impulse);
  Steps(world, 30);
  // The x velocity of 5 set above must have no effect at all, hence the very small tolerance.
  EXPECT_NEAR(body->transform().Position().x, 0, 1e-4f);
  EXPECT_GT(body->transform().Position().z, 0.5f) << "z is free";
  EXPECT_LT(Quaternion::Angle(body->transform().Rotation(), Quaternion::identity), 0.1f);
  // Lifts the freeze on rotation so that the same kind of torque, now much weaker, can turn the
  // body.
  body->SetFreezeRotation(false);
  body->AddTorque({0, 5, 0}, ForceMode::Impulse);
  Steps(world, 10);
  EXPECT_GT(Quaternion::Angle(body->transform().Rotation(), Quaternion::identity), 1.0f) << "unfrozen turns";
}

// A 4 cm grenade at 300 m/s towards a 5 cm wall: at 50 steps a second it moves 6 m a step.
Rigidbody* Grenade(const Vector3& at, CollisionDetectionMode mode) {
  GameObject* go = GameObject::Create("grenade");
  go->transform().SetPosition(at);
  go->AddComponent<SphereCollider>()->SetRadius(0.04f);
  auto* rb = go->AddComponent<Rigidbody>();
  // Keeps the flight level, so the shot meets the wall at the height it was fired from.
  rb->SetUseGravity(false);
  rb->SetCollisionDetectionMode(mode);
  return rb;
}

TEST(Rigidbody, ContinuousCollisionStopsFastSmallBodiesAtThinWalls) {
  World world;
  BoxCollider* wall = MakeBox("wall", {0, 1, 10}, {4, 4, 0.05f});
  // The grenades fly in separate lanes at x = -1 and 1. The wall spans -2 to 2, so both face it
  // without touching each other.
  Rigidbody* discrete = Grenade({-1, 1, 0}, CollisionDetectionMode::Discrete);
  Rigidbody* continuous = Grenade({1, 1, 0}, CollisionDetectionMode::Continuous);
  Steps(world, 1);
  for (auto* g : {discrete, continuous}) g->SetVelocity({0, 0, 300});
  Steps(world, 4);
  // Positions after the steps are 0, 6, 12 and so on, and none lies near the wall at z = 10, so a
  // test made at those positions alone finds no contact.
  EXPECT_GT(discrete->transform().Position().z, 10.5f) << "a discrete step jumps over the wall";
  EXPECT_LT(continuous->transform().Position().z, 10.0f) << "the sweep stops it in front";

  // An ignored pair sweeps through: the ignore reaches the continuous sweep too.
  Rigidbody* ignored = Grenade({0, 1, 0}, CollisionDetectionMode::ContinuousDynamic);
  // Set before the throw; the mode would otherwise stop this grenade as it did the one above.
  Physics::IgnoreCollision(*ignored->GetComponent<Collider>(), *wall);
  Steps(world, 1);
  ignored->SetVelocity({0, 0, 300});
  Steps(world, 4);
  EXPECT_GT(ignored->transform().Position().z, 10.5f);
}

TEST(Physics, IgnoredPairsNeitherTouchNorTriggerAndAreForgottenOnDisable) {
  World world;
  // The shooter: a body whose compound holds a hit box; a second box of its own stays hittable.
  Rigidbody* shooter = Body("shooter", {0, 1, 0}, false);
  // A kinematic shooter is not knocked away, so its place at z = 0 holds for the second shot too.
  shooter->SetIsKinematic(true);
  BoxCollider* own = shooter->GetComponent<BoxCollider>();
  GameObject* other = GameObject::Create("crate");
  other->transform().SetPosition({0, 1, 3});
  other->AddComponent<BoxCollider>();
  auto* probe = shooter->gameObject().AddComponent<Probe>();
  auto* crateProbe = other->AddComponent<Probe>();

  GameObject* shot = GameObject::Create("shot");
  shot->transform().SetPosition({0, 1, -1.5f});
  shot->AddComponent<SphereCollider>()->SetRadius(0.1f);
  auto* bullet = shot->AddComponent<Rigidbody>();
  bullet->SetUseGravity(false);
  // The ignore belongs to this pair of colliders, so the bullet can still hit the crate. The order
  // of the two arguments does not matter, as the next check shows.
  Physics::IgnoreCollision(*shot->GetComponent<Collider>(), *own);
  EXPECT_TRUE(Physics::GetIgnoreCollision(*own, *shot->GetComponent<Collider>())) << "symmetric";
  Steps(world, 1);
  bullet->SetVelocity({0, 0, 5});
  Steps(world, 40);  // 0.8 s: through the shooter, into the crate
  // The bullet starts at z = -1.5 and has 4 m of travel, which takes it through the box at -0.25
  // to 0.25 before it meets the crate.
  EXPECT_EQ(probe->collisionEnter, 0) << "no contact with its own shooter";
  EXPECT_EQ(crateProbe->collisionEnter, 1) << "other colliders still hit";

  // Pooled: disabled and enabled again, the projectile no longer ignores anything.
  shot->SetActive(false);
  shot->SetActive(true);
  EXPECT_FALSE(Physics::GetIgnoreCollision(*own, *shot->GetComponent<Collider>()));
  // Repeats the first shot from the same place, so the forgotten ignore is the only thing that can
  // change the outcome.
  shot->transform().SetPosition({0, 1, -1.5f});
  bullet->SetVelocity({0, 0, 5});
  Steps(world, 30);
  // The first contact is due at z = -0.35, after 1.15 m of the 3 m that 30 steps allow.
  EXPECT_EQ(probe->collisionEnter, 1);

  // Triggers obey it too, and lifting the ignore restores contact.
  BoxCollider* zone = MakeBox("zone", {6, 1, 0}, {1, 1, 1}, true);
  auto* zoneProbe = zone->gameObject().AddComponent<Probe>();
  Physics::IgnoreCollision(*zone, *own);
  // Carries the shooter into the middle of the zone, where it stays for the rest of the test.
  shooter->MovePosition({6, 1, 0});
  Steps(world, 3);
  EXPECT_EQ(zoneProbe->triggerEnter, 0);
  Physics::IgnoreCollision(*zone, *own, false);
  Steps(world, 3);
  // The shooter has not left the zone, so lifting the ignore is enough for an enter in a later
  // step.
  EXPECT_EQ(zoneProbe->triggerEnter, 1);
}

TEST(ConfigurableJoint, LoadsAndClonesFromPrefabsWithTheBodysNewFields) {
  namespace fs = std::filesystem;
  // Needed before the load, since the prefab refers to its components by type name.
  RegisterPhysicsTypes();
  const fs::path root = fs::temp_directory_path() / ("vardosk-joints-" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the world reads it.
  std::ofstream(root / "Resources" / "Cart.prefab") << R"({"name": "Cart", "components": [
      {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
      {"type": "Rigidbody", "useGravity": false, "constraints": 112, "collisionDetectionMode": "Continuous"},
      {"type": "ConfigurableJoint", "axis": [0, 0, 1], "xMotion": "Limited", "yMotion": "Locked",
       "zMotion": "Locked", "linearLimit": 1, "angularXMotion": "Locked", "angularYMotion": "Locked",
       "angularZMotion": "Locked"}]})";
  {
    // The inner scope destroys the world before its asset folder is removed.
    WorldOptions o;
    o.assets = root;
    World world(std::move(o));
    auto* prefab = world.Assets().Load<GameObject>("Resources/Cart");
    ASSERT_NE(prefab, nullptr) << world.Assets().LastError();
    // The checks below read the clone and not the prefab, so a field must survive both loading and
    // cloning to pass.
    GameObject* cart = Instantiate(*prefab, {0, 2, 0}, Quaternion::identity);
    auto* rb = cart->GetComponent<Rigidbody>();
    auto* joint = cart->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    // The value 112 in the prefab stands for a freeze of the whole rotation.
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(rb->CollisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(joint->XMotion(), ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(joint->LinearLimit(), 1);
    Steps(world, 2);
    // Equal speed on the three axes leaves it to the joint alone which of them moves.
    rb->SetVelocity({3, 3, 3});
    Steps(world, 50);
    // The joint's x is its axis, world z here: only z moves, and not past the limit.
    const Vector3 p = cart->transform().Position();
    EXPECT_NEAR(p.x, 0, 0.02f);
    EXPECT_NEAR(p.y, 2, 0.02f);
    // One second at 3 m/s would reach 3 m. The cart must get close to its limit of 1 and stay
    // there.
    EXPECT_GT(p.z, 0.8f);
    EXPECT_LT(p.z, 1.1f);
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace engine
