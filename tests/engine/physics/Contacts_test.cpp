/*
 * Checks which trigger and collision messages physics sends, to whom and when, by counting them in
 * probe components on both objects of a pair. The trigger tests place a kinematic sphere by hand,
 * so an overlap changes only where the test says so; the collision tests let a ball fall on a
 * static floor. Enters and stays come from physics steps, but disabling a collider or deactivating
 * its object ends the pair at once. Several tests also check that no contact pair is left behind
 * after objects go.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Objects.h"

namespace engine {
namespace {

using testing_physics::MakeBox;
using testing_physics::Probe;
using testing_physics::StepOnce;
using testing_physics::Steps;

// A static trigger box at the origin and a kinematic sphere the test moves in and out.
class TriggerFixture : public ::testing::Test {
 protected:
  // Comes first since members are initialised in order and the objects below need a world to be
  // created in.
  World world;
  BoxCollider* zone = MakeBox("zone", Vector3::zero, {2, 2, 2}, true);
  Probe* zoneProbe = zone->gameObject().AddComponent<Probe>();
  GameObject* visitor = GameObject::Create("visitor");
  SphereCollider* sphere = visitor->AddComponent<SphereCollider>();
  Rigidbody* body = visitor->AddComponent<Rigidbody>();
  Probe* visitorProbe = visitor->AddComponent<Probe>();

  void SetUp() override {
    // Kinematic, so gravity leaves the sphere where the test puts it.
    body->SetIsKinematic(true);
    visitor->transform().SetPosition({5, 0, 0});
  }
  // Counts are running totals since the probe was added, not changes since the last check.
  void ExpectCounts(Probe* p, int enter, int stay, int exit) {
    EXPECT_EQ(p->triggerEnter, enter);
    EXPECT_EQ(p->triggerStay, stay);
    EXPECT_EQ(p->triggerExit, exit);
  }
};

TEST_F(TriggerFixture, EnterStayExitOncePerStepOnBothSides) {
  StepOnce(world);
  ExpectCounts(zoneProbe, 0, 0, 0);
  visitor->transform().SetPosition({0.5f, 0, 0});
  StepOnce(world);
  // The step that reports the enter adds no stay; the three steps after it add one each.
  ExpectCounts(zoneProbe, 1, 0, 0);
  Steps(world, 3);
  ExpectCounts(zoneProbe, 1, 3, 0);
  // Several frames without a step add nothing: stays come with steps, not frames.
  world.GetTime().timeScale = 0;
  world.RunFrames(10);
  ExpectCounts(zoneProbe, 1, 3, 0);
  world.GetTime().timeScale = 1;
  StepOnce(world);
  ExpectCounts(zoneProbe, 1, 4, 0);
  visitor->transform().SetPosition({5, 0, 0});
  StepOnce(world);
  // The second step shows that the exit is sent once and not repeated while the sphere stays
  // outside.
  StepOnce(world);
  ExpectCounts(zoneProbe, 1, 4, 1);
  ExpectCounts(visitorProbe, 1, 4, 1);
  EXPECT_EQ(zoneProbe->log, (std::vector<std::string>{"enter:visitor", "exit:visitor"}));
  EXPECT_EQ(visitorProbe->log, (std::vector<std::string>{"enter:zone", "exit:zone"}));
}

TEST_F(TriggerFixture, DisablingOrDestroyingAColliderInsideEndsThePair) {
  visitor->transform().SetPosition({0, 0, 0});
  Steps(world, 2);
  sphere->SetEnabled(false);
  // Checked with no step in between: disabling the collider sends the exit itself, to both sides.
  ExpectCounts(zoneProbe, 1, 1, 1);
  ExpectCounts(visitorProbe, 1, 1, 1);
  Steps(world, 2);
  ExpectCounts(zoneProbe, 1, 1, 1);
  sphere->SetEnabled(true);
  StepOnce(world);
  // Enabling the collider where it stands counts as a new enter, without leaving the zone first.
  ExpectCounts(zoneProbe, 2, 1, 1);
  Destroy(visitor);
  // Destroy takes effect by the end of a frame, so the exit is looked for after one.
  world.Frame();
  EXPECT_EQ(zoneProbe->triggerExit, 2);
  Steps(world, 2);
  EXPECT_EQ(zoneProbe->triggerExit, 2);
  EXPECT_EQ(Physics::Of(world).ContactPairCount(), 0);
}

TEST_F(TriggerFixture, DeactivatingTheTriggerObjectTellsTheVisitor) {
  visitor->transform().SetPosition({0, 0, 0});
  StepOnce(world);
  zone->gameObject().SetActive(false);
  ExpectCounts(visitorProbe, 1, 0, 1);
  ExpectCounts(zoneProbe, 1, 0, 0);  // an inactive object hears nothing
}

TEST_F(TriggerFixture, NeedsABodyOrControllerOnOneSide) {
  visitor->transform().SetPosition({0, 0, 0});
  body->SetIsKinematic(false);
  // With the body gone, both sides are plain colliders, and their overlap goes unreported.
  DestroyImmediate(body);
  StepOnce(world);
  ExpectCounts(zoneProbe, 0, 0, 0);
}

TEST_F(TriggerFixture, MessagesReachTheBodyOfAChildCollider) {
  GameObject* part = GameObject::Create("part");
  part->transform().SetParent(&visitor->transform(), false);
  part->transform().SetLocalPosition({0, 3, 0});
  part->AddComponent<SphereCollider>();
  Probe* partProbe = part->AddComponent<Probe>();
  // Puts the part at -3 + 3 = 0, in the middle of the zone, while the visitor's own sphere stays 3
  // below it.
  visitor->transform().SetPosition({0, -3, 0});  // only the part is inside
  StepOnce(world);
  EXPECT_EQ(partProbe->triggerEnter, 1);
  EXPECT_EQ(visitorProbe->triggerEnter, 1);
  // The zone hears one enter, naming the object of the collider and not that of the body, even
  // though two probes on the other side were told.
  EXPECT_EQ(zoneProbe->log, (std::vector<std::string>{"enter:part"}));
}

TEST_F(TriggerFixture, HandlerMayDestroyItsOwnObjectAndMoveOthers) {
  // Counted in a local because zoneProbe belongs to the object that the handler destroys and must
  // not be read afterwards.
  int zoneHeard = 0;
  zoneProbe->onTriggerEnter = [&](Collider& other) {
    ++zoneHeard;
    other.transform().SetPosition({50, 0, 0});
    DestroyImmediate(&zone->gameObject());
  };
  visitor->transform().SetPosition({0, 0, 0});
  StepOnce(world);
  // The zone is older, so it hears first; the visitor never heard the enter, so gets no exit.
  EXPECT_EQ(zoneHeard, 1);
  EXPECT_EQ(visitorProbe->triggerEnter, 0);
  EXPECT_EQ(visitorProbe->triggerExit, 0);
  Steps(world, 3);
  // Later steps must not pull the body back to where it was before the handler moved it.
  EXPECT_EQ(visitor->transform().Position().x, 50);
  EXPECT_EQ(Physics::Of(world).ContactPairCount(), 0);
}

class CollisionFixture : public ::testing::Test {
 protected:
  World world;
  BoxCollider* floor = MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  Probe* floorProbe = floor->gameObject().AddComponent<Probe>();
  GameObject* ball = GameObject::Create("ball");
  // Filled in by SetUp, after the collider and the body have been added.
  Probe* ballProbe = nullptr;
  Rigidbody* rb = nullptr;
  void SetUp() override {
    ball->transform().SetPosition({0, 1, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    rb = ball->AddComponent<Rigidbody>();
    ballProbe = ball->AddComponent<Probe>();
  }
};

TEST_F(CollisionFixture, EnterStayExitWithContacts) {
  // The ball's bottom starts 0.5 above the floor, so the contact comes after roughly 0.32 s; the
  // limit only stops a run without one.
  ASSERT_TRUE(world.RunUntil([&] { return ballProbe->collisionEnter > 0; }, 120));
  EXPECT_EQ(floorProbe->collisionEnter, 1);
  // Each side gets its own view: the fields name the other party, and normals point towards the
  // receiver. The floor has no body, hence the null rigidbody.
  const Collision& hit = ballProbe->lastCollision;
  EXPECT_EQ(hit.collider, floor);
  EXPECT_EQ(hit.gameObject, &floor->gameObject());
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3);  // from the floor towards the ball
  EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);
  EXPECT_EQ(hit.contacts[0].thisCollider, ball->GetComponent<SphereCollider>());
  EXPECT_LT(hit.relativeVelocity.y, -3);  // the ball fell about 0.5 m
  EXPECT_GT(hit.impulse.y, 0);
  EXPECT_NEAR(floorProbe->lastCollision.contacts[0].normal.y, -1, 1e-3);
  EXPECT_EQ(floorProbe->lastCollision.rigidbody, rb);
  Steps(world, 10);
  EXPECT_EQ(ballProbe->collisionEnter, 1);
  // Ten steps should give ten stays; one is allowed to be missing.
  EXPECT_GE(ballProbe->collisionStay, 9);
  EXPECT_EQ(ballProbe->collisionExit, 0);
  rb->transform().SetPosition({0, 5, 0});
  StepOnce(world);
  EXPECT_EQ(ballProbe->collisionExit, 1);
  EXPECT_EQ(floorProbe->collisionExit, 1);
  EXPECT_EQ(ballProbe->log, (std::vector<std::string>{"hit:floor", "left:floor"}));
}

TEST_F(CollisionFixture, KinematicAgainstStaticSendsNothing) {
  rb->SetIsKinematic(true);
  // The ball's bottom is at -0.2, so the two do overlap and the silence is not for want of
  // contact.
  ball->transform().SetPosition({0, 0.3f, 0});
  Steps(world, 3);
  EXPECT_EQ(ballProbe->collisionEnter + floorProbe->collisionEnter, 0);
}

TEST_F(CollisionFixture, HandlerDestroyingTheOtherObjectIsSafe) {
  // Seen from the floor, c.gameObject is the ball, so the handler destroys the other side of the
  // contact being reported.
  floorProbe->onCollisionEnter = [&](const Collision& c) { Destroy(c.gameObject); };
  ASSERT_TRUE(world.RunUntil([&] { return floorProbe->collisionEnter > 0; }, 120));
  world.Frame();
  EXPECT_EQ(floorProbe->collisionExit, 1);  // told as the ball went
  Steps(world, 5);
  EXPECT_EQ(Physics::Of(world).ContactPairCount(), 0);
  // The ball carried the only body. Its pointers in the fixture are not used after this.
  EXPECT_EQ(Physics::Of(world).BodyCount(), 0);
}

}  // namespace
}  // namespace engine
