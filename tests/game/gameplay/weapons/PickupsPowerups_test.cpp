/*
 * Tests what a touched pick-up gives the player and what a powerup spends. The pick-up half calls
 * the trigger handlers of a PickupItemSystem by hand, so no physics contact is needed, and then
 * reads the used flag, the inventory, the health and the recorded prompts. The powerup half goes
 * through PowerupManager::ActivatePowerup with powerups loaded from the assets. Their unit count
 * stays on the loaded object, so a test sets the amount before it counts.
 */
#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "game/gameplay/weapons/LevelPowerups.h"
#include "game/gameplay/weapons/PickupItemSystem.h"
#include "tests/game/gameplay/weapons/WeaponTestSupport.h"

namespace weapontest {
namespace {

using Mode = WeaponShootingSystem::Mode;
using Item = PickableItem::ItemType;
using OVFramework::Framework::Powerup::PowerupData;
using OVFramework::Framework::Powerup::PowerupGrenade;
using OVFramework::Framework::Powerup::PowerupManager;
using OVFramework::Framework::Powerup::PowerupMedkit;

class PickupTest : public WeaponTest {
 protected:
  void SetUp() override {
    rig = MakeRig({{"P9", Mode::Single}, {"Scorpion", Mode::Free}});
    health = rig.holder->AddComponent<FakeHealth>();
    health->health = 50;
    pickups.Initialize(rig.inventory, health);
    // The hook is set on the class, not on the pickups member, and captures this fixture, so
    // TearDown has to replace it with an empty one before the fixture goes away.
    PickupItemSystem::SetPromptHook([this](Item type, int amount) { prompts.push_back({type, amount}); });
    ASSERT_TRUE(rig.inventory->ActivateWeapon(Id(rig.weapons[0])));
    Frames(1);
  }
  void TearDown() override { PickupItemSystem::SetPromptHook({}); }

  PickableItem* Make(Item type, int value) {
    GameObject* g = GameObject::Create("Pickup");
    auto* collider = g->AddComponent<engine::SphereCollider>();
    collider->SetIsTrigger(true);
    auto* p = g->AddComponent<PickableItem>();
    p->SetObjectType(type);
    p->SetValue(value);
    return p;
  }
  // Walks onto the pick-up: the contact begins, then continues for a few steps.
  void Touch(PickableItem* p, int steps = 3) {
    // Enter comes before the Stay calls because it marks the item in contact, which Stay then
    // works on.
    auto* collider = p->GetComponent<engine::Collider>();
    pickups.OnTriggerEnter(*collider);
    for (int i = 0; i < steps; ++i) pickups.OnTriggerStay(*collider);
  }

  Rig rig;
  FakeHealth* health = nullptr;
  PickupItemSystem pickups;
  std::vector<std::pair<Item, int>> prompts;
};

TEST_F(PickupTest, WeaponPickupsSwitchOnlyToAnotherWeaponAndOnlyWhenTheHolderTakesIt) {
  PickableItem* same = Make(Item::Weapon, 0);
  same->SetWeapon(Id(rig.weapons[0]));
  same->AutoActivate(true);
  Touch(same);
  EXPECT_FALSE(same->IsUsed()) << "the weapon in hand: the pick-up stays";

  PickableItem* quiet = Make(Item::Weapon, 0);
  quiet->SetWeapon(Id(rig.weapons[1]));
  Touch(quiet);
  EXPECT_TRUE(quiet->IsUsed());
  EXPECT_EQ(rig.inventory->GetActiveWeaponID(), Id(rig.weapons[0])) << "autoActivate off: no switch";

  // Activating the weapon already in hand also runs a switch. With 0.5 s to put it away, about 30
  // frames, the holder is still busy when the item is touched, and the 40 frames below let the
  // switch end before the retry.
  rig.weapons[0]->GetComponent<WeaponAnimationSystem>()->SetPutAwayTime(0.5f);
  ASSERT_TRUE(rig.inventory->ActivateWeapon(Id(rig.weapons[0])));  // a switch in progress
  PickableItem* smg = Make(Item::Weapon, 0);
  smg->SetWeapon(Id(rig.weapons[1]));
  smg->AutoActivate(true);
  Touch(smg, 1);
  EXPECT_FALSE(smg->IsUsed()) << "refused by the holder: not used up";
  EXPECT_FALSE(Id(rig.weapons[1])->IsPicked());
  Frames(40);
  Touch(smg, 1);
  EXPECT_TRUE(smg->IsUsed());
  EXPECT_TRUE(Id(rig.weapons[1])->IsPicked());
  Frames(40);
  EXPECT_EQ(rig.inventory->GetActiveWeaponID(), Id(rig.weapons[1]));
  EXPECT_TRUE(prompts.empty()) << "weapons show no prompt";
}

TEST_F(PickupTest, AmmoAddsUpToTheReserveLimitAndThePromptShowsWhatWasAdded) {
  WeaponReloadSystem& ammo = Reload(rig.weapons[0]);
  // Leaves room for 10 in the reserve, so of the box's 30 only 10 go in and the prompt must say
  // 10, not 30.
  ammo.SetClipCount(ammo.GetMaxClipCount() - 10);
  PickableItem* box = Make(Item::Ammo, 30);
  Touch(box);
  EXPECT_TRUE(box->IsUsed());
  EXPECT_EQ(ammo.GetClipCount(), ammo.GetMaxClipCount());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].second, 10);
}

TEST_F(PickupTest, HealthBoxesHealTheLivingOnceAndReusableOnesComeBack) {
  PickableItem* box = Make(Item::HealthBox, 35);
  box->IsReusable(true);
  box->SetReusableDelay(1);
  Touch(box);
  EXPECT_EQ(health->health, 85);
  Touch(box);
  EXPECT_EQ(health->health, 85) << "used until it comes back";
  // Seventy frames reach about 1.15 s, enough to pass the delay of 1 s.
  Frames(70);
  EXPECT_FALSE(box->IsUsed()) << "back after its delay of game time";
  health->health = 0;
  Touch(box);
  EXPECT_EQ(health->health, 0) << "no revival";
  EXPECT_FALSE(box->IsUsed());
}

TEST_F(PickupTest, AByKeyPickupWaitsForItsKeyAndTheLastTouchedIsCollectedFirst) {
  PickableItem* keyed = Make(Item::HealthBox, 10);
  keyed->SetProcessingType(PickableItem::PickupType::ByKey);
  keyed->SetPickUpKey("E");
  Touch(keyed, 5);
  EXPECT_FALSE(keyed->IsUsed());
  PickableItem* other = Make(Item::HealthBox, 5);
  pickups.OnTriggerEnter(*other->GetComponent<engine::Collider>());
  // Passing the keyed item's collider shows that the latest Enter decides, not the argument.
  pickups.OnTriggerStay(*keyed->GetComponent<engine::Collider>());
  EXPECT_TRUE(other->IsUsed()) << "the second touched is the one in contact";
  EXPECT_FALSE(keyed->IsUsed());
}

class PowerupTest : public WeaponTest {
 protected:
  void SetUp() override {
    player = GameObject::Create("Player");
    player->SetTag("Player");
    health = player->AddComponent<FakeHealth>();
    manager = GameObject::Create("Powerups")->AddComponent<PowerupManager>();
  }
  GameObject* player = nullptr;
  FakeHealth* health = nullptr;
  PowerupManager* manager = nullptr;
};

// A maximum of 75 halves to 37.5, which rounds to 38, so 10 becomes 48. From 70 of 100 the heal
// would reach 120 and stops at 100, which still costs a unit. At 100 of 100 nothing is healed and
// all 5 units stay.
TEST_F(PowerupTest, TheMedkitHealsHalfTheMaximumRoundedToEvenAndSpendsAUnitOnlyWhenItHeals) {
  struct Case {
    int health, max;
    int expected, unitsLeft;
  };
  const Case cases[] = {{100, 100, 100, 5}, {30, 100, 80, 4}, {70, 100, 100, 4}, {10, 75, 48, 4}};
  auto& medkit = *engine::Resources::Load<PowerupMedkit>("Powerups/Medkit");
  int used = 0;
  auto sub = manager->PowerupUsed.Subscribe([&](PowerupData*) { ++used; });
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.health << "/" << c.max);
    // The same medkit object serves every case, so the unit spent by one must be put back before
    // the next.
    medkit.SetAmount(5);
    health->maxHealth = c.max;
    health->health = c.health;
    manager->ActivatePowerup(&medkit);
    EXPECT_EQ(health->health, c.expected);
    EXPECT_EQ(medkit.Amount(), c.unitsLeft);
  }
  EXPECT_EQ(used, 4) << "raised also when the medkit did nothing";
}

TEST_F(PowerupTest, AGrenadeThrowIgnoresASecondPressAndAThrowCutShortCostsNothing) {
  Rig rig = MakeRig({{"P9", Mode::Single}});
  rig.holder->transform().SetParent(&player->transform(), false);
  ASSERT_TRUE(rig.inventory->ActivateWeapon(Id(rig.weapons[0])));
  Frames(1);
  auto* grenade = engine::Resources::Load<PowerupGrenade>("Powerups/Grenade");
  ASSERT_NE(grenade, nullptr);
  grenade->SetAmount(3);
  grenade->CancelThrow();
  // The holder has no grenade hand: the switch is refused and nothing is spent.
  manager->ActivatePowerup(grenade);
  EXPECT_FALSE(grenade->Throwing());
  EXPECT_EQ(grenade->Amount(), 3);

  GameObject* hand =
      engine::Instantiate(*engine::Resources::Load<GameObject>("Gameplay/Weapons/GrenadeHand"));
  hand->SetActive(false);
  hand->transform().SetParent(&rig.holder->transform(), false);
  // The inventory is made anew once the hand is a child of the holder, the same order MakeRig
  // keeps for firearms. rig.inventory is stale from here on, so the rest of the test goes through
  // the local pointer.
  engine::DestroyImmediate(rig.inventory);
  auto* inventory = rig.holder->AddComponent<SimpleInventoryMobile>();
  ASSERT_TRUE(inventory->ActivateWeapon(Id(rig.weapons[0])));
  Frames(1);
  manager->ActivatePowerup(grenade);
  EXPECT_TRUE(grenade->Throwing());
  manager->ActivatePowerup(grenade);  // a second press while throwing
  // The unit is charged when the throw finishes, so 3 becomes 2 after this wait; a counted second
  // press would leave 1.
  world.RunUntil([&] { return !grenade->Throwing(); }, 180);
  EXPECT_EQ(grenade->Amount(), 2) << "one unit, at the end of the throw";
  Frames(30);
  EXPECT_EQ(inventory->GetActiveWeaponID(), Id(rig.weapons[0])) << "the previous weapon is back";

  manager->ActivatePowerup(grenade);
  Frames(10);
  ASSERT_TRUE(grenade->Throwing());
  // Ten frames in, the throw has not yet charged its unit, so deactivating the hand ends it with
  // the amount still at 2.
  hand->SetActive(false);  // put away before its last event
  EXPECT_FALSE(grenade->Throwing());
  EXPECT_EQ(grenade->Amount(), 2);
}

}  // namespace
}  // namespace weapontest
