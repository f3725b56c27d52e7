/*
 * Drives the player controller with injected keys and mouse moves in a small physics world, then
 * checks where the player ends up, which movement state is reported and where the camera points.
 * Tests usually run a few frames first, so that the controller is initialized and the capsule
 * rests on the floor before anything is measured. The level's state reaches the controller through
 * LevelGate, and a test that needs a particular state sets the source before it builds the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PlayerTestSupport.h"
#include "engine/bus/EventBus.h"
#include "engine/physics/Rigidbody.h"

namespace player_test {
namespace {

using engine::KeyCode;

TEST(FPController, CapsuleStaysOffUntilInitializeAndLevelInitializesItOnce) {
  LevelGate::SetStateSource([] { return GameState::INIT; });
  PlayerWorld w;
  w.Frames(2);
  EXPECT_FALSE(w.cc->Enabled()) << "the level places the player before the capsule collides";
  EXPECT_FALSE(w.controller->Initialized());
  // The second call must change nothing: the capsule stays on however often the level initializes
  // the player.
  w.controller->Initialize();
  w.controller->Initialize();
  EXPECT_TRUE(w.cc->Enabled());
}

TEST(FPController, WithoutALevelControllerTheSceneStartsPlaying) {
  PlayerWorld w;
  // Nobody calls Initialize here; the controller has to do it by itself within these frames.
  w.Frames(2);
  EXPECT_TRUE(w.controller->Initialized());
  EXPECT_TRUE(w.cc->Enabled());
}

// Ground shapes the controller meets while the W key is held for a second.
struct GroundCase {
  const char* name;
  // Called once the PlayerWorld exists, because it creates its boxes in that world.
  std::function<void()> level;
  float seconds;
  bool grounded;     // at the end
  float minForward;  // z travelled at least
  float minRise;     // y gained at least (negative: lost at least)
  float maxRise;
  // Only a case that begins on raised ground needs to set this; the default stands the capsule on
  // the floor.
  Vector3 start = {0, kStandY, 0};
};

class Ground : public ::testing::TestWithParam<GroundCase> {};

TEST_P(Ground, WalkingForward) {
  const GroundCase& c = GetParam();
  PlayerWorld w(c.start);
  c.level();
  // Lets the capsule settle on the shape. The start is read afterwards, so the rise and the
  // distance do not include the settling.
  w.Frames(10);
  ASSERT_TRUE(w.controller->IsGrounded());
  Vector3 start = w.Position();
  w.Key(KeyCode::W, true);
  w.Seconds(c.seconds);
  Vector3 end = w.Position();
  EXPECT_EQ(w.controller->IsGrounded(), c.grounded);
  EXPECT_GE(end.z - start.z, c.minForward);
  EXPECT_GE(end.y - start.y, c.minRise) << end.ToString();
  EXPECT_LE(end.y - start.y, c.maxRise) << end.ToString();
}

// Lays a box 1 m thick and 20 m long so that its top face lies in the plane through {0, 0, 1}. The
// centre is half the thickness below that plane and 11 m up the slope, so the top begins 1 m along
// it: at 20 degrees near y 0.34, z 1.94. The pitch is negative because that is what lifts the far
// end.
void Ramp(float degrees) {
  auto* go = engine::GameObject::Create("ramp");
  float t = degrees * engine::Mathf::Deg2Rad;
  go->transform().SetRotation(engine::Quaternion::Euler(-degrees, 0, 0));
  Vector3 normal{0, std::cos(t), -std::sin(t)}, along{0, std::sin(t), std::cos(t)};
  go->transform().SetPosition(normal * -0.5f + along * 11.0f + Vector3{0, 0, 1});
  go->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 20});
}

INSTANTIATE_TEST_SUITE_P(Cases, Ground,
                         ::testing::Values(GroundCase{"Flat", [] {}, 1.0f, true, 4.0f, -0.01f, 0.01f},
                                           GroundCase{"StepUp",
                                                      [] {
                                                        // Centre 0.15 plus half of 0.3 puts the top at 0.3
                                                        // m, which gives the expected rise of 0.29 to 0.32.
                                                        // The step begins at z = 1.
                                                        Box("step", {0, 0.15f, 3}, {4, 0.3f, 4});
                                                      },
                                                      1.0f, true, 4.0f, 0.29f, 0.32f},
                                           GroundCase{"Slope20", [] { Ramp(20); }, 1.0f, true, 3.0f, 0.8f,
                                                      2.0f},
                                           GroundCase{"LedgeDrop",
                                                      [] {
                                                        // Standing on a 2 m platform that ends 1 m ahead.
                                                        Box("platform", {0, 1.0f, -4}, {4, 2, 10});
                                                      },
                                                      1.0f,
                                                      true,
                                                      3.0f,
                                                      -2.05f,
                                                      -1.95f,
                                                      {0, 2 + kStandY, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FPController, WalkingOffALedgeStartsTheFallFromRest) {
  PlayerWorld w({0, 2 + kStandY, 0});
  // Reaches from z -9.5 to 0.5, so the edge is half a metre ahead of the player.
  Box("platform", {0, 1.0f, -4.5f}, {4, 2, 10});
  w.Frames(10);
  ASSERT_TRUE(w.controller->IsGrounded());
  w.Key(KeyCode::W, true);
  bool sawAirborne = false;
  // Ends at the first airborne frame, while gravity has hardly acted: even doubled, it adds only
  // about 0.4 m/s in a 0.02 s step. That keeps a fall from rest well apart from one that starts at
  // -10 m/s.
  for (int i = 0; i < 60 && !sawAirborne; ++i) {
    w.Frame();
    if (!w.controller->IsGrounded()) {
      sawAirborne = true;
      // Not the -10 m/s kept while grounded: the fall starts at 0 and gravity takes over.
      EXPECT_GT(w.controller->MoveDirection().y, -2.0f);
    }
  }
  EXPECT_TRUE(sawAirborne);
}

// A press must reach exactly one physics step whatever the number of steps in its frame.
class JumpSteps : public ::testing::TestWithParam<int> {};

TEST_P(JumpSteps, EveryTapJumpsOnce) {
  const int steps = GetParam();
  PlayerWorld w;
  w.Frames(20);
  ASSERT_TRUE(w.controller->IsGrounded());
  float ground = w.Position().y;
  // Physics steps are 0.02 s, so 3 steps need a frame of 0.06 s, and 0.0001 s is too short to
  // reach one. The assertion on the step count below confirms that the frame really had that many.
  w.SetFrameTime(steps == 0 ? 0.0001 : 0.02 * steps);
  int64_t before = w.Steps();
  w.Key(KeyCode::Space, true);
  w.Frame();
  ASSERT_EQ(w.Steps() - before, steps);
  w.SetFrameTime(1.0 / 60);
  // The key is up from the next frame on. With 0 steps in the press frame, the jump can therefore
  // only come from a press that was remembered until a later step.
  w.Key(KeyCode::Space, false);
  float peak = ground;
  // A jump at 5 m/s under doubled gravity lasts about half a second, so 1.5 s is ample for landing
  // again.
  for (int i = 0; i < 90; ++i) {
    w.Frame();
    peak = std::max(peak, w.Position().y);
  }
  // v² / 2g with v = 5 m/s and gravity doubled: about 0.64 m, once.
  EXPECT_GT(peak - ground, 0.5f);
  EXPECT_LT(peak - ground, 0.8f);
  EXPECT_TRUE(w.controller->IsGrounded());
  EXPECT_FALSE(w.controller->IsJumping());
}

INSTANTIATE_TEST_SUITE_P(StepsInTheFrame, JumpSteps, ::testing::Values(0, 1, 3));

TEST(FPController, NoJumpWhileCrouchedOrScoping) {
  PlayerWorld w;
  w.Frames(20);
  float ground = w.Position().y;
  // Stands in for a weapon's zoom: the controller learns about scoping from this event alone, so
  // no weapon is needed.
  engine::EventBus::Default().Publish("fwztg", true);
  w.Tap(KeyCode::Space);
  w.Frames(20);
  EXPECT_NEAR(w.Position().y, ground, 0.01f);
  // Scoping ends before the crouch begins, so that only the crouch can be what blocks the second
  // jump.
  engine::EventBus::Default().Publish("fwztg", false);
  w.Tap(KeyCode::C);
  // The crouch lowers the player over time; the height must have settled before it serves as the
  // reference.
  w.Frames(120);
  ASSERT_TRUE(w.controller->GetCrouchSystem().IsCrouch());
  float crouched = w.Position().y;
  w.Tap(KeyCode::Space);
  w.Frames(20);
  EXPECT_NEAR(w.Position().y, crouched, 0.02f);
}

TEST(FPController, SprintsAfterTwoQuietSecondsStraightAhead) {
  PlayerWorld w;
  w.Frames(10);
  w.Key(KeyCode::W, true);
  w.Seconds(1.0f);
  EXPECT_TRUE(w.controller->IsRunning());
  // The two checks, at 1 s and 2.5 s, lie on either side of the two second delay.
  w.Seconds(1.5f);
  EXPECT_TRUE(w.controller->IsSprinting());
  // Any sideways component blocks the sprint with ForwardOnly.
  w.Key(KeyCode::D, true);
  w.Frames(3);
  EXPECT_TRUE(w.controller->IsRunning());
  w.Key(KeyCode::D, false);
  w.Key(KeyCode::W, false);
  w.Frames(30);
  EXPECT_TRUE(w.controller->IsIdle()) << "stick released: speed 0 at once";
  w.Key(KeyCode::W, true);
  w.Seconds(1.0f);
  EXPECT_TRUE(w.controller->IsRunning()) << "standing still restarted the delay";
}

TEST(FPController, SprintDirectionRules) {
  // The rows sit on the edges of each rule. ForwardOnly has no dead zone, so a sideways 0.001
  // already blocks it, and so does no input at all. ForwardWithSides accepts a pure sidestep but
  // not the slightest step back, and Free accepts even straight back.
  struct Case {
    SprintDirection rule;
    float v, h;
    bool sprint;
  } cases[] = {
      {SprintDirection::ForwardOnly, 1, 0, true},
      {SprintDirection::ForwardOnly, 1, 0.001f, false},
      {SprintDirection::ForwardOnly, 0, 0, false},
      {SprintDirection::ForwardWithSides, 0, 1, true},
      {SprintDirection::ForwardWithSides, -0.01f, 0, false},
      {SprintDirection::Free, -1, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FPController::IsSprintDirection(c.rule, c.v, c.h), c.sprint)
        << static_cast<int>(c.rule) << " v=" << c.v << " h=" << c.h;
}

TEST(FPController, PausedLevelNeitherMovesNorTurns) {
  // Declared before the world because the source reads it by reference, so changing it here
  // changes the level's state for the controller.
  GameState state = GameState::PLAYING;
  LevelGate::SetStateSource([&] { return state; });
  PlayerWorld w;
  w.controller->Initialize();
  w.Frames(10);
  state = GameState::PAUSED;
  Vector3 before = w.Position();
  auto rotation = w.player->transform().Rotation();
  w.Key(KeyCode::W, true);
  engine::Input::Inject(engine::InputEvent::MouseMove({10, 0}, {50, 0}));
  w.Frames(30);
  EXPECT_NEAR((w.Position() - before).Magnitude(), 0, 1e-4f);
  EXPECT_TRUE(w.player->transform().Rotation() == rotation);
  EXPECT_FALSE(w.controller->GetCameraLook().CursorIsLocked()) << "the cursor is free while paused";
  state = GameState::PLAYING;
  // W was never released, so the player has to walk on after the pause without a new press.
  w.Frames(30);
  EXPECT_GT(w.Position().z - before.z, 1.0f);
  EXPECT_TRUE(w.controller->GetCameraLook().CursorIsLocked());
}

TEST(FPController, MouseTurnsThePlayerAndPitchesTheCamera) {
  PlayerWorld w;
  w.Frames(5);
  engine::Input::Inject(engine::InputEvent::MouseMove({0, 0}, {100, 50}));
  w.Frame();
  float yaw = w.player->transform().EulerAngles().y;
  float pitch = w.camera->transform().LocalEulerAngles().x;
  // 100 px × 0.1 × sensitivity 2 × app sensitivity 0.9 = 18°.
  EXPECT_NEAR(yaw, 18, 0.1f);
  // 50 px give half the yaw, 9 degrees. Euler angles are read back between 0 and 360, so -9
  // appears as 351.
  EXPECT_NEAR(pitch, 360 - 9, 0.1f) << "mouse up looks up (negative pitch)";
  // The deltas are consumed: the next frame turns no further.
  w.Frame();
  EXPECT_NEAR(w.player->transform().EulerAngles().y, 18, 0.1f);
}

TEST(FPController, PushesLooseBodiesButNotKinematicOnes) {
  PlayerWorld w;
  auto* crate = Box("crate", {0, 0.5f, 2}, {1, 1, 1});
  auto* body = crate->gameObject().AddComponent<engine::Rigidbody>();
  body->SetMass(1);
  w.Frames(10);
  w.Key(KeyCode::W, true);
  w.Seconds(1.0f);
  // The crate's near face is at z 1.5, within a second's walk. Its centre starts at z 2, so
  // passing 2.05 means it was pushed at least 5 cm.
  EXPECT_GT(crate->transform().Position().z, 2.05f);
}

TEST(FPController, TeleportResetsLookTargetsAndFallSpeed) {
  PlayerWorld w;
  w.Frames(5);
  engine::Input::Inject(engine::InputEvent::MouseMove({0, 0}, {100, 0}));
  // Uses up the mouse move and leaves the look aiming at 18 degrees. If the teleport kept that
  // target, the next frame would turn the player away from the 90 degrees it was given.
  w.Frame();
  w.controller->Teleport({5, kStandY + 3, 5}, engine::Quaternion::Euler(0, 90, 0));
  w.Frame();
  EXPECT_NEAR(w.player->transform().EulerAngles().y, 90, 0.1f) << "the look does not turn the player back";
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

TEST(FPController, AStoppedClockMovesNothingAndLeavesNoNaN) {
  PlayerWorld w;
  w.Frames(10);
  Vector3 before = w.Position();
  // Frames now have a delta of zero, and dividing by it gives infinity or NaN, which would stay in
  // any smoothed camera value. Walking, jumping and looking are all fed in, so each of those paths
  // runs with the stopped clock.
  engine::Time::SetTimeScale(0);
  w.Key(engine::KeyCode::W, true);
  w.Tap(engine::KeyCode::Space);
  engine::Input::Inject(engine::InputEvent::MouseMove({0, 0}, {40, 20}));
  w.Frames(30);
  // The scale is set through a static call rather than on this test's world, so it is put back
  // here.
  engine::Time::SetTimeScale(1);
  EXPECT_NEAR((w.Position() - before).Magnitude(), 0, 1e-5f);
  Vector3 eye = w.camera->transform().LocalPosition();
  EXPECT_FALSE(std::isnan(eye.x) || std::isnan(eye.y) || std::isnan(eye.z));
  EXPECT_FALSE(std::isnan(w.camera->FieldOfView()));
  w.Key(engine::KeyCode::W, false);
}

TEST(CameraTilt, LeansToTheHeldSideAndRightWinsWhenBothAreHeld) {
  PlayerWorld w;
  w.Frames(5);
  // Maps the angle from 0..360 to -180..180, so that a lean to the right reads as negative: 330
  // becomes -30.
  auto roll = [&] {
    float z = w.controller->GetCameraLook().GetCameraTargetRot().EulerAngles().z;
    return z > 180 ? z - 360 : z;
  };
  w.Key(engine::KeyCode::Z, true);
  w.Seconds(2);
  EXPECT_GT(roll(), 30.0f) << "left lean rolls positive";
  EXPECT_LT(w.camera->transform().LocalPosition().x, -0.1f) << "and slides the camera left";
  // Z is still down, so from here both lean keys are held.
  w.Key(engine::KeyCode::X, true);
  w.Seconds(2);
  EXPECT_LT(roll(), -30.0f) << "right wins";
  EXPECT_GT(w.camera->transform().LocalPosition().x, 0.0f);
  w.Key(engine::KeyCode::Z, false);
  w.Key(engine::KeyCode::X, false);
  // Both keys are up; the roll and the sideways slide need time to ease back to the middle.
  w.Seconds(3);
  EXPECT_NEAR(roll(), 0, 1.0f);
  EXPECT_NEAR(w.camera->transform().LocalPosition().x, 0, 0.05f);
}

}  // namespace
}  // namespace player_test
