/*
 * Checks how the two keyboard inventories choose, add and drop weapons. Each test builds a weapon
 * rig, replaces its inventory with the one under test, fills slots or groups, then sends key
 * presses or wheel steps and compares the active weapon's identity. The simple inventory works on
 * a flat list of slots, the advanced one on named groups of slots.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "game/gameplay/weapons/KeyboardInventories.h"
#include "tests/game/gameplay/weapons/WeaponTestSupport.h"

namespace weapontest {
namespace {

using Mode = WeaponShootingSystem::Mode;

class KeyboardInventoryTest : public WeaponTest {
 protected:
  // Press and release each get a frame of their own, so the inventory sees a full key stroke
  // before the test goes on.
  void Key(engine::KeyCode key) {
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::KeyDown;
    down.key = key;
    engine::Input::Inject(down);
    Frames(1);
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::KeyUp;
    engine::Input::Inject(up);
    Frames(1);
  }
  // The axis is held for one frame and then zeroed, so a call counts as one step. The two frames
  // after it let the weapon change settle.
  void Wheel(float v) {
    Input::SetAxis("Mouse ScrollWheel", v);
    Frames(1);
    Input::SetAxis("Mouse ScrollWheel", 0);
    Frames(2);
  }
  engine::InputSystem input{world};
};

TEST_F(KeyboardInventoryTest, TheWheelSkipsEmptySlotsAndWrapsAndAnEmptySlotsKeyDoesNothing) {
  Rig rig = MakeRig({{"P9", Mode::Single}, {"Scorpion", Mode::Free}, {"ARK7", Mode::Free}});
  // The rig brings its own inventory, which has to go first so that only the new one controls the
  // holder.
  engine::DestroyImmediate(rig.inventory);
  auto* holder = rig.holder->AddComponent<SimpleInventory>();
  ASSERT_TRUE(holder->AddSlot("Alpha1", Id(rig.weapons[0])));
  ASSERT_TRUE(holder->AddSlot("Alpha2", nullptr));
  ASSERT_TRUE(holder->AddSlot("Alpha3", Id(rig.weapons[2])));
  EXPECT_FALSE(holder->AddSlot("Alpha3", nullptr)) << "a key in use";
  Key(engine::KeyCode::Alpha1);
  ASSERT_EQ(holder->GetActiveWeaponID(), Id(rig.weapons[0]));
  Key(engine::KeyCode::Alpha2);
  EXPECT_EQ(holder->GetActiveWeaponID(), Id(rig.weapons[0])) << "an empty slot selects nothing";
  // The slots hold P9, nothing and ARK7. From the first slot the step passes over the empty second
  // one to the third, and the next step wraps back to the first.
  Wheel(1);
  EXPECT_EQ(holder->GetActiveWeaponID(), Id(rig.weapons[2]));
  Wheel(1);
  EXPECT_EQ(holder->GetActiveWeaponID(), Id(rig.weapons[0])) << "wrapped past the end";
  Wheel(-1);
  EXPECT_EQ(holder->GetActiveWeaponID(), Id(rig.weapons[2])) << "wrapped past the start";
  EXPECT_EQ(holder->GetLastWeaponID(), holder->GetActiveWeaponID()) << "no last weapon is kept";
}

TEST_F(KeyboardInventoryTest, AddingFillsTheFirstEmptySlotThenReplacesTheLastAndDropEmptiesTheSlot) {
  Rig rig = MakeRig({{"P9", Mode::Single}, {"Scorpion", Mode::Free}, {"ARK7", Mode::Free}});
  engine::DestroyImmediate(rig.inventory);
  auto* holder = rig.holder->AddComponent<SimpleInventory>();
  holder->AddSlot("Alpha1", nullptr);
  holder->AddSlot("Alpha2", nullptr);
  EXPECT_TRUE(holder->Add(Id(rig.weapons[0])));
  EXPECT_TRUE(holder->Add(Id(rig.weapons[1])));
  EXPECT_TRUE(holder->IsFull());
  // Both slots are taken, so ARK7 pushes Scorpion out of the second slot and P9 stays in the
  // first.
  EXPECT_TRUE(holder->Add(Id(rig.weapons[2])));
  EXPECT_EQ(holder->GetSlots()[1].GetWeapon(), Id(rig.weapons[2])) << "a full holder replaces the last slot";
  ASSERT_TRUE(holder->ActivateWeapon(Id(rig.weapons[0])));
  Frames(2);
  // Drop acts on the active weapon, so the frames before it let the activation finish.
  holder->Drop();
  Frames(2);
  EXPECT_EQ(holder->GetActiveWeaponID(), nullptr);
  EXPECT_EQ(holder->GetSlots()[0].GetWeapon(), nullptr);
  EXPECT_FALSE(rig.weapons[0]->ActiveSelf());
}

TEST_F(KeyboardInventoryTest, GroupedWheelMovesBetweenGroupsAndANewSlotAnswersToItsKey) {
  Rig rig = MakeRig({{"P9", Mode::Single}, {"Scorpion", Mode::Free}, {"Tanto", Mode::Single}});
  engine::DestroyImmediate(rig.inventory);
  auto* holder = rig.holder->AddComponent<AdvancedInventory>();
  // One group per identity group name of the shipped weapons.
  std::string g0 = Id(rig.weapons[0])->GetGroup(), g1 = Id(rig.weapons[1])->GetGroup(),
              g2 = Id(rig.weapons[2])->GetGroup();
  // Groups are addressed by name, so the three names must differ for the weapons to land in
  // separate groups.
  ASSERT_NE(g0, g1);
  ASSERT_NE(g1, g2);
  holder->AddGroup(g0, {{"Alpha1", Id(rig.weapons[0])}});
  holder->AddGroup(g1, {{"Alpha2", Id(rig.weapons[1])}});
  holder->AddGroup(g2, {});
  ASSERT_TRUE(holder->AddSlotInGroup(g2, {"Alpha3", Id(rig.weapons[2])}));
  Key(engine::KeyCode::Alpha3);
  EXPECT_EQ(holder->GetActiveWeaponID(), Id(rig.weapons[2])) << "the added slot's key selects";
  // Here -1 moves to the next group and 1 to the previous. From the third group, -1 wraps to the
  // first; the opposite direction would have selected Scorpion in the second.
  Wheel(-1);
  EXPECT_EQ(holder->GetActiveWeaponID(), Id(rig.weapons[0])) << "down past the last group: the first";
  Wheel(1);
  EXPECT_EQ(holder->GetActiveWeaponID(), Id(rig.weapons[2])) << "up past the first group: the last";
  EXPECT_TRUE(holder->IsFull(g0));
  // An unknown group counts as full, so a caller that asks first finds no room there.
  EXPECT_TRUE(holder->IsFull("nowhere"));
}

}  // namespace
}  // namespace weapontest
