// A weapon cycle through the real prefabs in the first harbour level: the level's pistol fires at an
// enemy and hurts it, reloads, the knife is taken out and swung, and a grenade is thrown and goes off.
#include <gtest/gtest.h>

#include "engine/input/CrossPlatformInputManager.h"
#include "engine/scene/Objects.h"
#include "game/gameplay/ai/SoldierHealth.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/weapons/Grenade.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/LevelPowerups.h"
#include "game/gameplay/weapons/PlayerLink.h"
#include "game/gameplay/weapons/WeaponReloadSystem.h"
#include "game/gameplay/weapons/WeaponShootingSystem.h"
#include "game/model/WeaponIdentifier.h"
#include "tests/e2e/E2eApp.h"

namespace e2e {
namespace {

using Input = engine::CrossPlatformInputManager;
using namespace Ferrox::Runtime;

// Puts input into touch mode for the length of a scope, so the test can press buttons by name. The
// destructor removes the two buttons the test uses and restores hardware input, which keeps the
// change from reaching later tests. Declared after the run, it is destroyed before it.
struct TouchInput {
  TouchInput() { Input::SwitchActiveInputMethod(engine::ActiveInputMethod::Touch); }
  ~TouchInput() {
    for (const char* name : {"Fire", "Reload"}) Input::UnRegisterVirtualButton(name);
    Input::SwitchActiveInputMethod(engine::ActiveInputMethod::Hardware);
  }
};

TEST(WeaponCycle, TheLevelsWeaponsFireReloadSwitchAndThrowThroughTheRealPrefabs) {
  Installation install;
  GameRun run(install);
  TouchInput touch;
  ASSERT_GT(run.Start(), 0);
  ASSERT_TRUE(run.world->Scenes().LoadSceneNow("Level_Harbor"));
  ASSERT_TRUE(
      run.world->RunUntil([] { return GameManager::Instance() && GameManager::Instance()->Playing(); }, 600));
  IInventory* inventory = PlayerLink::Inventory();
  ASSERT_NE(inventory, nullptr);
  // The inventory can exist before a weapon is in hand, so the test waits for an active ID before
  // asking for its transform.
  ASSERT_TRUE(run.world->RunUntil([&] { return inventory->GetActiveWeaponID() != nullptr; }, 120));
  engine::Transform* weapon = inventory->GetActiveWeaponTransform();
  ASSERT_NE(weapon, nullptr);
  auto* ammo = weapon->GetComponent<WeaponReloadSystem>();
  ASSERT_NE(ammo, nullptr);

  // An enemy stood in front of the camera for every frame of the shots.
  ASSERT_TRUE(run.world->RunUntil(
      [] { return engine::FindObjectOfType<SoldierAI::SoldierHealth>() != nullptr; }, 900));
  auto* enemy = engine::FindObjectOfType<SoldierAI::SoldierHealth>();
  // Tests false once the enemy is destroyed, which lets the code below check it before each use.
  engine::Ref<SoldierAI::SoldierHealth> target(enemy);
  // The maximum is raised before the health so the new value fits under it. 100000 lets the enemy
  // outlast the burst while still showing any loss.
  enemy->SetMaxHealth(100000);
  enemy->SetHealth(100000);
  engine::Transform* eye = PlayerLink::Camera();
  ASSERT_NE(eye, nullptr);
  // Puts the enemy 5 units along the view and 1.3 below the eye. With the eye at (0, 2, 0) looking
  // along +z, that is (0, 0.7, 5). Height ignores the view's pitch.
  auto place = [&] {
    if (!target) return;
    engine::Vector3 ahead = eye->Position() + eye->Forward() * 5;
    target->transform().SetPosition({ahead.x, eye->Position().y - 1.3f, ahead.z});
  };
  // The enemy is put back before each frame because its own behaviour may move it during the last
  // one.
  auto holdFire = [&](int frames) {
    Input::SetButtonDown("Fire");
    for (int i = 0; i < frames; ++i) {
      place();
      run.world->Frame();
    }
    Input::SetButtonUp("Fire");
    run.world->RunFrames(3);
  };
  int before = ammo->GetBulletCount();
  holdFire(40);
  EXPECT_LT(ammo->GetBulletCount(), before) << "the pistol fired";
  ASSERT_TRUE(target);
  EXPECT_LT(target->GetHealth(), 100000) << "and hit the enemy";

  Input::SetButtonDown("Reload");
  run.world->RunFrames(2);
  Input::SetButtonUp("Reload");
  // Checked before waiting, or the wait below would succeed at once for a reload that never began.
  EXPECT_TRUE(ammo->IsReloading());
  EXPECT_TRUE(run.world->RunUntil([&] { return !ammo->IsReloading(); }, 300));
  EXPECT_EQ(ammo->GetBulletCount(), ammo->GetMaxBulletCount());

  // The knife lives in every holder, owned or not.
  WeaponID* knife = engine::Resources::Load<WeaponID>("Gameplay/Weapons/Ids/Knife");
  ASSERT_NE(knife, nullptr);
  // The request is repeated each frame until the inventory accepts it. Acceptance isn't the end of
  // the switch, so the next wait looks for the knife as the active weapon.
  ASSERT_TRUE(run.world->RunUntil([&] { return inventory->ActivateWeapon(knife); }, 60));
  ASSERT_TRUE(run.world->RunUntil([&] { return SameWeapon(inventory->GetActiveWeaponID(), knife); }, 120));

  using OVFramework::Framework::Powerup::PowerupGrenade;
  using OVFramework::Framework::Powerup::PowerupManager;
  auto* powerups = PowerupManager::Instance();
  ASSERT_NE(powerups, nullptr) << "the holder put the powerup manager into the level";
  auto* grenade = engine::Resources::Load<PowerupGrenade>("Powerups/Grenade");
  ASSERT_NE(grenade, nullptr);
  // Starting from two lets the later check for one tell a single use from none or from an emptied
  // stock.
  grenade->SetAmount(2);
  powerups->ActivatePowerup(grenade);
  EXPECT_TRUE(grenade->Throwing());
  // The grenade object may appear some frames after the powerup is activated, so it is waited for.
  ASSERT_TRUE(run.world->RunUntil([] { return engine::FindObjectOfType<Grenade>() != nullptr; }, 120))
      << "thrown";
  engine::Ref<Grenade> thrown(engine::FindObjectOfType<Grenade>());
  // A grenade that has already been destroyed counts as gone off. That test comes first, so
  // Exploded() is never called through an empty reference.
  ASSERT_TRUE(run.world->RunUntil([&] { return !thrown || thrown->Exploded(); }, 300)) << "and it went off";
  EXPECT_EQ(grenade->Amount(), 1);
  EXPECT_TRUE(run.world->RunUntil([&] { return SameWeapon(inventory->GetActiveWeaponID(), knife); }, 120))
      << "the weapon held before the throw is back";
}

}  // namespace
}  // namespace e2e
