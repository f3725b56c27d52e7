// The built-in player gets back onto the floor from where a careless walk leaves it in the Harbor
// arena: hanging on the ladder, or on the container the ladder leads to, where the navmesh is an
// island with no path down.
#include <gtest/gtest.h>

#include "E2eApp.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/LevelStartup.h"
#include "game/gameplay/bot/LevelBot.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/FPHealth.h"

namespace e2e {
namespace {

using Ferrox::Runtime::FPController;
using Ferrox::Runtime::FPHealth;
using Ferrox::Runtime::LevelBot;

struct BotOn {
  BotOn() { LevelBot::SetEnabled(true); }
  ~BotOn() {
    LevelBot::SetEnabled(false);
    engine::CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Hardware);
  }
};

struct Start {
  const char* what;
  bool onLadder;             // placed in the ladder's zone, facing it, so the climb starts at once
  engine::Vector3 position;  // otherwise: here
};

class LevelBotFooting : public ::testing::TestWithParam<Start> {};

TEST_P(LevelBotFooting, GetsBackToTheFloor) {
  const Start& start = GetParam();
  Installation install;
  GameRun run(install);
  BotOn bot;
  OVFramework::Framework::LevelStartup::Set({"Harbor", 1});
  engine::World& world = *run.world;
  // As the executable does: the bot joins each level once it runs.
  engine::Subscription joins =
      world.AddPhaseHandler(engine::FramePhase::Input, [] { LevelBot::EnsureInLevel(); });
  ASSERT_TRUE(world.Scenes().LoadSceneNow(world.Scenes().BuildScenes().front()));
  auto playing = [] {
    return GameManager::Instance() && GameManager::Instance()->GetGameState() == GameState::PLAYING;
  };
  ASSERT_TRUE(world.RunUntil(playing, 60 * 30));
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* controller = player->GetComponent<FPController>();
  auto* health = player->GetComponent<FPHealth>();
  ASSERT_TRUE(controller && health);
  health->SetMinHealth(50);  // the soldiers fight back; the test is about footing
  world.RunFrames(10);
  const float floor = player->transform().Position().y;

  if (start.onLadder) {
    engine::GameObject* zone = engine::GameObject::FindWithTag("Climb");
    ASSERT_NE(zone, nullptr);
    engine::Transform& ladder = *zone->transform().Parent();
    controller->Teleport(ladder.TransformPoint({0, 2.8f, -0.6f}), ladder.Rotation());
  } else {
    controller->Teleport(start.position, player->transform().Rotation());
  }
  bool climbed = false, above = false;
  // The first soldiers come within seconds; the bot then has somewhere to go.
  bool down = world.RunUntil(
      [&] {
        climbed |= controller->GetClimbSystem().IsClimbing();
        above |= player->transform().Position().y > floor + 1.2f;
        return above && !controller->GetClimbSystem().IsClimbing() && controller->IsGrounded() &&
               player->transform().Position().y < floor + 0.3f;
      },
      60 * 20);
  EXPECT_TRUE(above);
  EXPECT_EQ(climbed, start.onLadder);
  EXPECT_TRUE(down) << start.what << ": still at height " << player->transform().Position().y - floor
                    << " m, climbing " << controller->GetClimbSystem().IsClimbing();
}

INSTANTIATE_TEST_SUITE_P(Harbor, LevelBotFooting,
                         ::testing::Values(Start{"on the ladder", true, {}},
                                           // The single container at (4, -16), 2.59 m high.
                                           Start{"on the container", false, {4.0f, 3.7f, -16.0f}}),
                         [](const auto& info) { return info.param.onLadder ? "Ladder" : "ContainerTop"; });

}  // namespace
}  // namespace e2e
