// A level played headless with injected keyboard and mouse input: the player walks, looks, jumps,
// crouches, climbs a ladder and takes damage in the shipped Harbor arena.
#include <gtest/gtest.h>

#include <algorithm>

#include "E2eApp.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/LevelStartup.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/FPHealth.h"

namespace e2e {
namespace {

using engine::InputEvent;
using engine::KeyCode;
using Ferrox::Runtime::FPController;
using Ferrox::Runtime::FPHealth;

// Everything happens in one run, and each section starts from the state the last one left, so the
// order of the sections matters. Height and angle baselines are read again just before the input
// they measure.
TEST(PlayerPlay, HarborWithKeyboardAndMouse) {
  Installation install;
  GameRun run(install);
  engine::InputSystem input(*run.world);
  OVFramework::Framework::LevelStartup::Set({"Harbor", 1});
  engine::World& world = *run.world;
  ASSERT_TRUE(world.Scenes().LoadSceneNow(world.Scenes().BuildScenes().front()));
  // The null check has to come first, because this is polled from before the level has set up its
  // manager.
  auto playing = [] {
    return GameManager::Instance() && GameManager::Instance()->GetGameState() == GameState::PLAYING;
  };
  // The limit is 60 * 30 = 1800 frames, half a minute at 60 frames a second.
  ASSERT_TRUE(world.RunUntil(playing, 60 * 30)) << "the level starts";

  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* controller = player->GetComponent<FPController>();
  auto* health = player->GetComponent<FPHealth>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(health, nullptr);
  // The enemies fight back; keep the player standing for the length of the test.
  health->SetMinHealth(50);
  auto frames = [&](int n) { world.RunFrames(n); };
  // The key is down for exactly one frame. No frame runs after the release, so the caller's next
  // frames() call is the first with the key up.
  auto tap = [&](KeyCode key) {
    engine::Input::Inject(InputEvent::Key(key, true));
    frames(1);
    engine::Input::Inject(InputEvent::Key(key, false));
  };
  auto& t = player->transform();
  frames(10);
  ASSERT_TRUE(controller->IsGrounded());

  // Walk and run.
  engine::Vector3 start = t.Position();
  engine::Input::Inject(InputEvent::Key(KeyCode::W, true));
  frames(60);
  EXPECT_TRUE(controller->IsRunning() || controller->IsSprinting() || controller->IsWalking());
  engine::Input::Inject(InputEvent::Key(KeyCode::W, false));
  frames(5);
  engine::Vector3 moved = t.Position() - start;
  // Height is dropped so that a step or a fall can't pass for walking.
  moved.y = 0;
  EXPECT_GT(moved.Magnitude(), 1.0f) << "walked";

  // Look.
  float yaw = t.EulerAngles().y;
  engine::Input::Inject(InputEvent::MouseMove({0, 0}, {100, 0}));
  frames(2);
  // 100 units of mouse travel must turn the player 18 degrees, or 0.18 each, in either direction.
  // DeltaAngle handles the wrap: from 350 to 8 is 18, not 342.
  EXPECT_NEAR(std::abs(engine::Mathf::DeltaAngle(yaw, t.EulerAngles().y)), 18, 0.5f) << "turned";

  // Jump.
  float ground = t.Position().y, peak = ground;
  tap(KeyCode::Space);
  // The height is sampled after each frame because the player may have landed again by the
  // fortieth.
  for (int i = 0; i < 40; ++i) {
    frames(1);
    peak = std::max(peak, t.Position().y);
  }
  EXPECT_GT(peak - ground, 0.4f) << "jumped";
  // These frames give the player time to land before the crouch.
  frames(30);

  // Crouch and stand.
  tap(KeyCode::C);
  frames(60);
  EXPECT_TRUE(controller->GetCrouchSystem().IsCrouch());
  EXPECT_LT(controller->GetCharacterController()->Height(), 0.9f);
  // C is a toggle here: the same key that crouched must also stand the player up.
  tap(KeyCode::C);
  frames(60);
  EXPECT_FALSE(controller->GetCrouchSystem().IsCrouch());

  // Take damage.
  health->SetMinHealth(0);
  health->SetHealth(100);
  const int before = health->GetHealth();
  health->TakeDamage(10, &t);
  // No frame runs between the reading and this check, so enemy fire can't change the result: 100
  // becomes 90.
  EXPECT_EQ(health->GetHealth(), before - 10);
  health->SetMinHealth(50);

  // Climb the arena's ladder: placed in front of it, facing it, holding forward.
  engine::GameObject* zone = engine::GameObject::FindWithTag("Climb");
  ASSERT_NE(zone, nullptr) << "the arena has a ladder";
  engine::Transform& ladder = *zone->transform().Parent();
  // The point is in the ladder's own space, one unit behind its origin, so sharing the ladder's
  // rotation makes the player face it wherever it stands.
  controller->Teleport(ladder.TransformPoint({0, 0.98f, -1.0f}), ladder.Rotation());
  frames(5);
  float bottom = t.Position().y, highest = bottom;
  bool climbed = false;
  engine::Input::Inject(InputEvent::Key(KeyCode::W, true));
  for (int i = 0; i < 60 * 3; ++i) {
    frames(1);
    // The flag latches, since the climb may be over before the 180 frames are.
    climbed |= controller->GetClimbSystem().IsClimbing();
    highest = std::max(highest, t.Position().y);
  }
  engine::Input::Inject(InputEvent::Key(KeyCode::W, false));
  EXPECT_TRUE(climbed);
  EXPECT_GT(highest - bottom, 1.5f) << "climbed up the ladder";
}

}  // namespace
}  // namespace e2e
