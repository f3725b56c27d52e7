/*
 * Checks the shipped weapon prefabs against the catalogue data in a live world. One instantiated
 * holder serves the whole loop, so the weapon of one pass is still in hand when the next is asked
 * for. Input goes through the virtual buttons, and the outcome is read from the ammo counts and
 * the damage noted by a crate.
 */
#include <gtest/gtest.h>

#include "tests/game/gameplay/weapons/WeaponTestSupport.h"

namespace weapontest {
namespace {

class PrefabTest : public WeaponTest {};

// The shipped holder: every catalogue weapon with data is in its map, and a weapon cycle through the
// real prefabs (take out, fire at a crate, reload, switch) works.
TEST_F(PrefabTest, TheHolderCarriesEveryFirearmAndEachFiresReloadsAndSwitches) {
  GameObject* tmpl = engine::Resources::Load<GameObject>("Gameplay/Weapons/WeaponHolder");
  ASSERT_NE(tmpl, nullptr);
  GameObject* holder = engine::Instantiate(*tmpl);
  auto* inventory = holder->GetComponent<SimpleInventoryMobile>();
  ASSERT_NE(inventory, nullptr);
  GameObject* crate = Box("Crate", {0, 0, 8}, {4, 4, 1});
  auto* health = crate->AddComponent<FakeHealth>();
  // Far above the default of 100, so that the crate outlasts the shots of all six weapons.
  health->health = 100000;

  for (const char* name : {"P9", "Falcon45", "Scorpion", "ARK7", "Breacher12", "Longbow"}) {
    SCOPED_TRACE(name);
    WeaponData* data = Data(name);
    ASSERT_NE(data, nullptr);
    engine::Transform* weapon = inventory->GetWeapon(data->Weapon());
    ASSERT_NE(weapon, nullptr) << "in the holder's map";
    EXPECT_FALSE(weapon->gameObject().ActiveSelf()) << "starts put away";
    // The call is repeated because the holder refuses a new weapon while a switch is still
    // running.
    ASSERT_TRUE(world.RunUntil([&] { return inventory->ActivateWeapon(data->Weapon()); }, 120));
    ASSERT_TRUE(world.RunUntil([&] { return inventory->GetActiveWeaponID() == data->Weapon(); }, 120));
    EXPECT_TRUE(weapon->gameObject().ActiveSelf());

    auto& ammo = *weapon->GetComponent<WeaponReloadSystem>();
    int before = ammo.GetBulletCount();
    size_t hits = health->taken.size();
    Press("Fire");
    Frames(3);
    Release("Fire");
    Frames(3);
    EXPECT_EQ(ammo.GetBulletCount(), before - 1) << "one shot";
    EXPECT_GT(health->taken.size(), hits) << "the crate was hit";
    // The shot has left the magazine one short, which the reload needs, since a full magazine
    // refuses it.
    Press("Reload");
    Frames(1);
    Release("Reload");
    Frames(1);
    EXPECT_TRUE(ammo.IsReloading());
    ASSERT_TRUE(world.RunUntil([&] { return !ammo.IsReloading(); }, 600));
    EXPECT_EQ(ammo.GetBulletCount(), ammo.GetMaxBulletCount());
  }
}

}  // namespace
}  // namespace weapontest
