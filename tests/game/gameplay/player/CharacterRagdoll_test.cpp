/*
 * Builds a small jointed figure by hand and takes it through the ragdoll's states: animated, limp
 * after a fast fall, and blending back once it lies still. A fake mover supplies the velocity that
 * the ragdoll reads and records when the ragdoll switches the capsule. The figure is assembled
 * while inactive, then activated and run for one frame, so a test starts with a ragdoll that is
 * already set up.
 */
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/player/CharacterRagdollSystem.h"

namespace player_test {
namespace {

// Velocity is only a number set by the test; nothing here moves the root. The switches counter
// goes up on every call, even one that repeats the current value.
class FakeMover : public engine::Behaviour, public IController {
 public:
  Vector3 GetVelocity() const override { return velocity; }
  void ControllerEnabled(bool enabled) override {
    capsuleOn = enabled;
    ++switches;
  }
  Vector3 velocity;
  bool capsuleOn = true;
  int switches = 0;
};

// The parent is set before the position, so `local` is an offset from it: Hips at y 1 under a root
// at y 3 end up at y 4.
engine::GameObject* Part(const char* name, engine::Transform* parent, const Vector3& local, bool withBody,
                         bool withCollider = true) {
  auto* go = engine::GameObject::Create(name);
  go->transform().SetParent(parent, false);
  go->transform().SetLocalPosition(local);
  if (withBody) go->AddComponent<engine::Rigidbody>()->SetMass(5);
  if (withCollider) go->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
  return go;
}

struct RagdollWorld {
  RagdollWorld() {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    root = engine::GameObject::Create("Soldier");
    // Inactive until the mover, bodies and joint are attached, so the ragdoll does not start up on
    // a half-built figure.
    root->SetActive(false);
    root->transform().SetPosition({0, 3, 0});
    mover = root->AddComponent<FakeMover>();
    hips = Part("Hips", &root->transform(), {0, 1, 0}, true);
    // Has a body but no collider of its own, which makes the ragdoll look for the collider on the
    // child below.
    auto* spine = Part("Spine", &hips->transform(), {0, 0.35f, 0}, true, false);
    rotatorCollider = Part("Spine_ColliderRotator", &spine->transform(), {0, 0, 0}, false)
                          ->GetComponent<engine::BoxCollider>();
    auto* joint = spine->AddComponent<engine::CharacterJoint>();
    joint->SetConnectedBody(hips->GetComponent<engine::Rigidbody>());
    Part("Head", &spine->transform(), {0, 0.4f, 0}, false, false);
    Part("LeftHip", &hips->transform(), {-0.15f, -0.1f, 0}, false, false);
    Part("RightHip", &hips->transform(), {0.15f, -0.1f, 0}, false, false);
    ragdoll = root->AddComponent<CharacterRagdollSystem>();
    root->SetActive(true);
    world.Frame();
  }
  // As a member it exists before the constructor body runs, which creates objects in it. The
  // pointers below are not owned and are valid only while their objects live.
  engine::World world;
  engine::GameObject* root = nullptr;
  engine::GameObject* hips = nullptr;
  engine::BoxCollider* rotatorCollider = nullptr;
  FakeMover* mover = nullptr;
  CharacterRagdollSystem* ragdoll = nullptr;
};

TEST(CharacterRagdoll, StartsAnimatedWithLimpPartsOffAndTheCapsuleUntouched) {
  RagdollWorld w;
  EXPECT_EQ(w.ragdoll->State(), RagdollState::Animated);
  EXPECT_EQ(w.ragdoll->Bodies().size(), 2u);
  for (const auto& part : w.ragdoll->Bodies()) EXPECT_TRUE(part.GetRigidBody()->IsKinematic());
  EXPECT_TRUE(w.rotatorCollider->IsTrigger())
      << "a body without a collider uses its _ColliderRotator child's";
  EXPECT_EQ(w.mover->switches, 0) << "the capsule is its owner's to switch on";
}

TEST(CharacterRagdoll, ASlowDropStaysAnimatedAFastFallGoesLimpAndGetsUpWhenStill) {
  RagdollWorld w;
  w.mover->velocity = {0, -4, 0};
  w.world.RunFrames(10);
  EXPECT_EQ(w.ragdoll->State(), RagdollState::Animated);
  w.ragdoll->AddExtraMove({100, 0, 0});
  EXPECT_EQ(w.hips->GetComponent<engine::Rigidbody>()->Velocity().x, 0.0f) << "no air move while animated";

  w.mover->velocity = {1, -12, 0};
  w.world.Frame();
  EXPECT_TRUE(w.ragdoll->IsRagdolled());
  EXPECT_FALSE(w.mover->capsuleOn);
  EXPECT_FALSE(w.rotatorCollider->IsTrigger());
  auto* hipsBody = w.hips->GetComponent<engine::Rigidbody>();
  EXPECT_FALSE(hipsBody->IsKinematic());
  EXPECT_LT(hipsBody->Velocity().y, -10.0f) << "the body keeps its fall";
  // The mover would otherwise go on reporting the fast fall, and the figure could go limp again
  // after getting up.
  w.mover->velocity = {};

  bool blended = false;
  // Checks after every frame, because the blend is short: 40 frames after it starts the state is
  // Animated again.
  for (int i = 0; i < 60 * 8 && !blended; ++i) {
    w.world.Frame();
    blended = w.ragdoll->State() == RagdollState::BlendToAnim;
  }
  ASSERT_TRUE(blended) << "the body came to rest";
  EXPECT_TRUE(w.mover->capsuleOn);
  EXPECT_TRUE(hipsBody->IsKinematic());
  EXPECT_FALSE(w.ragdoll->LastGetUp().empty());
  EXPECT_NEAR(w.root->transform().Position().y, 0, 0.3f) << "the root moved to the floor under the body";
  w.world.RunFrames(40);
  EXPECT_EQ(w.ragdoll->State(), RagdollState::Animated);
}

TEST(CharacterRagdoll, RaycastFindsOnlyTheCharactersOwnParts) {
  RagdollWorld w;
  Box("crate", {0, 4, 3}, {1, 1, 1});
  engine::RaycastHit hit;
  // The ray meets the hips at {0, 4, 0} before the crate, whose near face is at z 2.5. The second
  // ray passes through the crate alone, so it must miss and also clear the earlier hit.
  EXPECT_TRUE(w.ragdoll->Raycast(engine::Ray({0, 4, -3}, {0, 0, 1}), hit, 10));
  EXPECT_TRUE(hit.transform && hit.transform->IsChildOf(w.root->transform()));
  EXPECT_FALSE(w.ragdoll->Raycast(engine::Ray({5, 4, 3}, {-1, 0, 0}), hit, 10));
  EXPECT_EQ(hit.collider, nullptr);
}

}  // namespace
}  // namespace player_test
