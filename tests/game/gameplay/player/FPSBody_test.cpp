/*
 * Checks how the visible body follows the player controller: it feeds movement into animator
 * parameters and shifts its own height for a crouch. BodyWorld hangs a body under the PlayerWorld
 * player, and the tests press keys, let time pass and read the animator or the body's local
 * position. The last test uses a bare world to show the body without a controller.
 */
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/gameplay/player/FPSBody.h"

namespace player_test {
namespace {

using engine::KeyCode;

struct BodyWorld : PlayerWorld {
  BodyWorld() {
    using T = engine::AnimatorParameterType;
    // The asset declares just the parameters, which is enough for the tests to read back what the
    // body writes.
    controllerAsset.parameters = {
        {"Speed", T::Float}, {"Direction", T::Float}, {"IsCrouching", T::Bool}, {"IsGrounded", T::Bool}};
    controllerAsset.OnLoaded();
    auto* bodyObject = engine::GameObject::Create("Body");
    // Kept inactive while it is put together, so the body already has its controller when it
    // wakes; without one it disables itself, as the last test shows.
    bodyObject->SetActive(false);
    bodyObject->transform().SetParent(&player->transform(), false);
    bodyObject->transform().SetLocalPosition({0, -1.55f, 0});
    animator = bodyObject->AddComponent<engine::Animator>();
    animator->SetController(&controllerAsset);
    body = bodyObject->AddComponent<FPSBody>();
    body->SetController(controller);
    bodyObject->SetActive(true);
    Frames(10);
  }
  engine::AnimatorController controllerAsset;
  engine::Animator* animator = nullptr;
  FPSBody* body = nullptr;
};

TEST(FPSBody, SpeedAndDirectionFollowTheStickAtTheGaitsScale) {
  BodyWorld w;
  w.Key(KeyCode::S, true);
  w.Seconds(0.5f);
  EXPECT_TRUE(w.controller->IsRunning());
  // The comparisons are exact, so the smoothed value must arrive at its target and not just come
  // close.
  EXPECT_EQ(w.animator->GetFloat("Speed"), -1.0f) << "back while running";
  w.Key(KeyCode::S, false);
  w.Frames(30);
  EXPECT_EQ(w.animator->GetFloat("Speed"), 0.0f);
  w.Key(KeyCode::D, true);
  w.Seconds(0.5f);
  EXPECT_EQ(w.animator->GetFloat("Direction"), 1.0f);
  w.Key(KeyCode::D, false);
  w.Key(KeyCode::W, true);
  w.Seconds(0.5f);
  EXPECT_EQ(w.animator->GetFloat("Direction"), 0.0f);
  EXPECT_EQ(w.animator->GetFloat("Speed"), 1.0f);
  // Only W is held, so the sprint comes from running forward for long enough, and the scale goes
  // from 1 to 2.
  w.Seconds(2.0f);
  EXPECT_EQ(w.animator->GetFloat("Speed"), 2.0f) << "sprinting";
  EXPECT_TRUE(w.animator->GetBool("IsGrounded"));
}

TEST(FPSBody, TheCrouchLowersTheBodyAndStopsNearTheTarget) {
  BodyWorld w;
  w.Tap(KeyCode::C);
  w.Seconds(0.1f);
  // Sampled in mid-move: local y must lie strictly between the standing -1.55 and the crouched
  // -0.55, which rules out a jump to the target.
  float mid = w.body->transform().LocalPosition().y;
  EXPECT_GT(mid, -1.55f);
  EXPECT_LT(mid, -0.55f);
  w.Seconds(2);
  EXPECT_NEAR(w.body->transform().LocalPosition().y, -0.55f, 0.01f);
  EXPECT_TRUE(w.animator->GetBool("IsCrouching"));
}

TEST(FPSBody, RefusesToRunWithoutItsController) {
  engine::World world;
  auto* go = engine::GameObject::Create("Body");
  auto* body = go->AddComponent<FPSBody>();
  world.Frame();
  EXPECT_FALSE(body->Enabled());
}

}  // namespace
}  // namespace player_test
