#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"

namespace engine {
namespace {

using testing_physics::Steps;

Rigidbody* Ball(const Vector3& at, bool gravity) {
  GameObject* go = GameObject::Create("ball");
  go->transform().SetPosition(at);
  go->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetUseGravity(gravity);
  return rb;
}

TEST(SpringJoint, PullsTwoBodiesBackWithinTheMaximumDistance) {
  World world;
  Rigidbody* a = Ball({0, 0, 0}, false);
  Rigidbody* b = Ball({4, 0, 0}, false);
  auto* spring = a->gameObject().AddComponent<SpringJoint>();
  spring->SetConnectedBody(b);
  spring->SetAutoConfigureConnectedAnchor(false);
  spring->SetSpring(50);
  spring->SetDamper(5);
  spring->SetMaxDistance(2);
  Steps(world, 5);
  EXPECT_GT(a->Velocity().x, 0);  // pulled towards b
  EXPECT_LT(b->Velocity().x, 0);
  Steps(world, 250);
  float d = (b->transform().Position() - a->transform().Position()).Magnitude();
  EXPECT_LT(d, 2.1f);
  EXPECT_GT(d, 0.5f);  // nothing pushes inside the range
  EXPECT_NEAR(a->transform().Position().x + b->transform().Position().x, 4, 1e-3);  // momentum kept
}

TEST(SpringJoint, HangsFromAWorldPoint) {
  World world;
  Rigidbody* bob = Ball({0, -1, 0}, true);
  bob->SetMass(1);
  auto* spring = bob->gameObject().AddComponent<SpringJoint>();
  spring->SetAutoConfigureConnectedAnchor(false);
  spring->SetConnectedAnchor({0, 0, 0});
  spring->SetSpring(100);
  spring->SetDamper(10);
  Steps(world, 300);
  // At rest the spring carries the weight: stretch = m g / k.
  EXPECT_NEAR(bob->transform().Position().y, -9.81f / 100, 0.01f);
}

TEST(CharacterJoint, KeepsTheAnchorAndLimitsTheSwing) {
  World world;
  Rigidbody* limb = Ball({0, -1, 0}, true);
  auto* joint = limb->gameObject().AddComponent<CharacterJoint>();
  joint->SetAnchor({0, 1, 0});  // the top of the limb, at the world origin
  joint->SetAxis({0, -1, 0});   // twist along the limb
  joint->SetSwingAxis({1, 0, 0});
  joint->SetSwing1Limit(30);
  joint->SetSwing2Limit(30);
  Steps(world, 2);
  limb->SetVelocity({0, 0, 4});
  float widest = 0;
  for (int i = 0; i < 150; ++i) {
    Steps(world, 1);
    Vector3 anchor = limb->transform().TransformPoint({0, 1, 0});
    ASSERT_LT(anchor.Magnitude(), 0.15f) << "step " << i;  // a wrong frame is off by a metre
    widest = std::max(widest, Vector3::Angle(Vector3::down, limb->transform().Position()));
  }
  EXPECT_GT(widest, 20);
  EXPECT_LT(widest, 36);  // 30° and the solver's give
}

}  // namespace
}  // namespace engine
