#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"

namespace player_test {
namespace {

using engine::KeyCode;

// A 3 m wall whose top is a walkable ledge, with the shipped ladder against its face (z = 0).
struct LadderWorld : PlayerWorld {
  LadderWorld() : PlayerWorld({0, kStandY, -2}, true, true) {
    Box("wall", {0, 1.5f, 2.5f}, {6, 3, 5});
    auto* ladder = engine::Resources::Load<engine::GameObject>("Gameplay/Player/Ladder");
    EXPECT_NE(ladder, nullptr);
    if (ladder) engine::Instantiate(*ladder, {0, 0, 0}, engine::Quaternion::identity);
    Frames(10);
  }
};

TEST(Ladder, ClimbsToTheTopAndStepsOffOntoTheLedge) {
  LadderWorld w;
  w.Key(KeyCode::W, true);
  bool climbed = false;
  float highest = 0;
  for (int i = 0; i < 60 * 5; ++i) {
    w.Frame();
    climbed |= w.controller->GetClimbSystem().IsClimbing();
    highest = std::max(highest, w.Position().y);
    // On the ledge: stop before walking off its far side.
    if (w.controller->IsGrounded() && w.Position().y > 3.5f && w.Position().z > 0.5f)
      w.Key(KeyCode::W, false);
  }
  EXPECT_TRUE(climbed);
  EXPECT_FALSE(w.controller->GetClimbSystem().IsClimbing()) << "leaving the ladder at the top ends the climb";
  EXPECT_TRUE(w.controller->IsGrounded());
  EXPECT_NEAR(w.Position().y, 3 + kStandY, 0.05f) << "standing on the ledge";
  EXPECT_GT(w.Position().z, 0.4f);
  EXPECT_LT(highest, 3 + kStandY + 1.5f);
}

TEST(Ladder, JumpingOffNeedsTheLadderEnteredAgain) {
  LadderWorld w;
  w.Key(KeyCode::W, true);
  for (int i = 0; i < 120 && w.Position().y < 1.8f; ++i) w.Frame();
  ASSERT_TRUE(w.controller->GetClimbSystem().IsClimbing());
  w.Tap(KeyCode::Space);
  w.Frame();
  EXPECT_FALSE(w.controller->GetClimbSystem().IsClimbing());
  // Still inside the ladder's zone and pushing forward: no new climb, the player comes down.
  w.Seconds(1.5f);
  EXPECT_FALSE(w.controller->GetClimbSystem().IsClimbing());
  EXPECT_LT(w.Position().y, kStandY + 0.1f);
  // Walking out and back in climbs again.
  w.Key(KeyCode::W, false);
  w.Key(KeyCode::S, true);
  w.Seconds(1.0f);
  w.Key(KeyCode::S, false);
  w.Key(KeyCode::W, true);
  w.Seconds(1.0f);
  EXPECT_TRUE(w.controller->GetClimbSystem().IsClimbing());
}

TEST(Ladder, OtherTriggersNeverStartOrMoveAClimb) {
  PlayerWorld w({0, kStandY, -2});
  auto* zone = Box("pickup zone", {0, 1, 0}, {3, 2, 3}, true);
  zone->gameObject().SetTag("Untagged");
  // Touch a ladder far away first: before the fix its leftover state let any trigger start a climb.
  auto* ladder = Box("ladder", {10, 1.75f, -2}, {0.9f, 3.5f, 0.8f}, true);
  ladder->gameObject().SetTag("Climb");
  w.Frames(5);
  w.controller->Teleport({10, kStandY, -2}, engine::Quaternion::identity);
  w.Frames(3);
  w.controller->Teleport({0, kStandY, -2}, engine::Quaternion::identity);
  w.Frames(3);
  w.Key(KeyCode::W, true);
  w.Seconds(1.5f);
  EXPECT_FALSE(w.controller->GetClimbSystem().IsClimbing());
  EXPECT_NEAR(w.Position().y, kStandY, 0.02f);
  EXPECT_GT(w.Position().z, 2.0f) << "walked straight through the zone";
}

TEST(Crouch, UnderABarTheFeetStayDownAndStandingIsRefused) {
  PlayerWorld w({0, kStandY, -2});
  // A bar whose underside is 1.3 m above the floor: room for a crouch, not for standing.
  Box("bar", {0, 1.8f, 1.5f}, {4, 1, 3});
  w.Frames(10);
  w.Tap(KeyCode::C);
  w.Seconds(1.5f);
  auto& crouch = w.controller->GetCrouchSystem();
  ASSERT_TRUE(crouch.IsCrouch());
  EXPECT_NEAR(w.cc->Height(), 0.7f, 0.02f);
  float feet = w.Position().y - w.cc->Height() / 2;
  EXPECT_NEAR(feet, kSkin, 0.03f) << "the feet stay on the floor";
  w.Key(KeyCode::W, true);
  w.Seconds(1.5f);
  w.Key(KeyCode::W, false);
  w.Frames(5);
  ASSERT_GT(w.Position().z, 0.5f) << "crawled under the bar";
  ASSERT_LT(w.Position().z, 2.5f);
  w.Tap(KeyCode::C);
  w.Seconds(1.0f);
  EXPECT_TRUE(crouch.IsCrouch()) << "no room to stand";
  EXPECT_LT(w.cc->Height(), 1.0f) << w.cc->Height() << " y " << w.Position().y << " g "
                                  << w.controller->IsGrounded();
  EXPECT_NEAR(w.Position().y - w.cc->Height() / 2, kSkin, 0.03f);
  // Out from under the bar, the next press stands up.
  w.Key(KeyCode::W, true);
  w.Seconds(1.5f);
  w.Key(KeyCode::W, false);
  w.Frames(3);
  w.Tap(KeyCode::C);
  w.Seconds(1.5f);
  EXPECT_FALSE(crouch.IsCrouch());
  EXPECT_NEAR(w.cc->Height(), 1.8f, 0.02f);
  EXPECT_NEAR(w.Position().y, kStandY, 0.03f);
}

TEST(Crouch, NoCrouchChangeInTheAir) {
  PlayerWorld w({0, 5, 0});
  w.Frames(2);
  w.Tap(KeyCode::C);
  w.Frames(2);
  EXPECT_FALSE(w.controller->GetCrouchSystem().IsCrouch());
}

TEST(CameraEffects, TheSprintKickLeavesTheLandingBobRunning) {
  PlayerWorld w;
  w.Frames(10);
  const float eye = 0.7f;
  w.Key(KeyCode::W, true);
  w.Seconds(2.2f);
  ASSERT_TRUE(w.controller->IsSprinting());
  // Jump while sprinting and stop on landing: the kick's return starts while the bob runs.
  w.Tap(KeyCode::Space);
  w.Key(KeyCode::W, false);
  w.Seconds(2.0f);
  EXPECT_EQ(w.controller->GetJumpBobSystem().GetOffset(), 0.0f) << "the bob finished instead of being cut";
  EXPECT_NEAR(w.camera->transform().LocalPosition().y, eye, 0.01f) << "the camera is back at eye height";
  EXPECT_NEAR(w.camera->FieldOfView(), 60, 0.6f);
}

}  // namespace
}  // namespace player_test
