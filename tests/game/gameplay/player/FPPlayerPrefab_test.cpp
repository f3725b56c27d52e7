/*
 * Loads the player prefab from the project's assets and checks the paths, tags and components it
 * must provide, then plays it briefly. The first half only inspects the instantiated tree; the
 * second runs frames, holds a key and deals damage to show that the parts work together.
 */
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "game/gameplay/player/ShakeCamera.h"
#include "game/gameplay/weapons/IInventory.h"

namespace player_test {
namespace {

TEST(FPPlayerPrefab, LoadsWithItsCamerasAndWalks) {
  engine::World world(AssetWorld());
  // The input system is built on the world, so it is declared after it and destroyed before it.
  engine::InputSystem input(world,
                            engine::InputSettings::Load(VARDOSK_SOURCE_DIR "/assets/Settings/Input.json",
                                                        engine::InputSettings::Defaults()));
  Box("floor", {0, -0.5f, 0}, {40, 1, 40});
  auto* prefab = engine::Resources::Load<engine::GameObject>("Gameplay/Player/FPPlayer");
  // ASSERT ends the test here, before the null pointer would be dereferenced; the same holds for
  // the later ASSERT lines.
  ASSERT_NE(prefab, nullptr);
  auto* player = engine::Instantiate(*prefab, {0, kStandY, 0}, engine::Quaternion::identity);
  EXPECT_EQ(player->Tag(), "Player");
  auto* camera = player->transform().Find("ShakePivot/FPCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject().Tag(), "FPCamera");
  auto* weaponLayer = player->transform().Find("ShakePivot/FPCamera/FPWeaponLayer");
  ASSERT_NE(weaponLayer, nullptr);
  EXPECT_EQ(weaponLayer->gameObject().Tag(), "FPWeaponLayer");
  auto* controller = player->GetComponent<FPController>();
  ASSERT_NE(controller, nullptr);
  // The controller must hold the very camera found in the tree, not merely some camera.
  EXPECT_EQ(controller->GetFPCamera(), camera->gameObject().GetComponent<engine::Camera>());
  EXPECT_NE(player->GetComponent<IHealth>(), nullptr);
  EXPECT_NE(controller->Invertory(), nullptr) << "the weapon holder sits under the weapon camera";
  EXPECT_NE(player->transform().Find("ShakePivot/FPCamera/FPWeaponLayer/WeaponHolder"), nullptr);
  EXPECT_NE(ShakeCamera::Instance(), nullptr);
  // The shared instance must be the shake component on this player's pivot.
  EXPECT_EQ(&ShakeCamera::Instance()->gameObject(), &player->transform().Find("ShakePivot")->gameObject());

  world.RunFrames(10);
  EXPECT_TRUE(controller->IsGrounded());
  // No release is injected, so W counts as held for the whole 60 frames and the player, starting
  // at z = 0, must pass 4.
  engine::Input::Inject(engine::InputEvent::Key(engine::KeyCode::W, true));
  world.RunFrames(60);
  EXPECT_GT(player->transform().Position().z, 4.0f);
  player->GetComponent<IHealth>()->TakeDamage(30);
  EXPECT_EQ(player->GetComponent<IHealth>()->GetHealth(), 70);
}

}  // namespace
}  // namespace player_test
