/*
 * Pins down how rounds move between magazine and reserve, and how the inventory switches weapons.
 * The reload tests drive WeaponReloadSystem on a bare object, while the inventory tests build a
 * full rig. Both kinds of work are timed: TryReload or ActivateWeapon starts it, and the final
 * state is read after frames have run. The two meet where putting a weapon away ends its reload
 * and where a picked weapon without rounds sends the holder back to the last one.
 */
#include <gtest/gtest.h>

#include "engine/bus/EventBus.h"
#include "tests/game/gameplay/weapons/WeaponTestSupport.h"

namespace weapontest {
namespace {

using Mode = WeaponShootingSystem::Mode;

class ReloadTest : public WeaponTest {};

TEST_F(ReloadTest, RefillRulesMoveRoundsFromTheReserve) {
  // Standard moves what fits: 12 with 45 in reserve takes 18 and leaves 27, and 25 with 10 takes 5
  // and leaves 5. Realistic with 45 in reserve swaps magazines: the 12 are lost, 30 come in and 15
  // stay. With only 10 in reserve it adds them all to the old rounds, up to the limit, so 12 and
  // 10 give 22, while 25 and 10 give 30 with the reserve emptied.
  struct Case {
    ReloadType type;
    int bullets, reserve;
    int expectedBullets, expectedReserve;
  };
  // A 30-round magazine; Realistic drops the rounds left in the old magazine.
  const Case cases[] = {
      {ReloadType::Realistic, 12, 45, 30, 15}, {ReloadType::Realistic, 12, 10, 22, 0},
      {ReloadType::Realistic, 25, 10, 30, 0},  {ReloadType::Standard, 12, 45, 30, 27},
      {ReloadType::Standard, 12, 10, 22, 0},   {ReloadType::Standard, 25, 10, 30, 5},
  };
  GameObject* w = GameObject::Create("Rifle");
  auto* ammo = w->AddComponent<WeaponReloadSystem>();
  ammo->SetMaxBulletCount(30);
  ammo->SetMaxClipCount(300);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.bullets << "/" << c.reserve);
    ammo->SetReloadType(c.type);
    ammo->SetBulletCount(c.bullets);
    ammo->SetClipCount(c.reserve);
    ASSERT_TRUE(ammo->TryReload());
    Frames(2);  // zero times: the reload ends after its two waits
    EXPECT_FALSE(ammo->IsReloading());
    EXPECT_EQ(ammo->GetBulletCount(), c.expectedBullets);
    EXPECT_EQ(ammo->GetClipCount(), c.expectedReserve);
  }
}

TEST_F(ReloadTest, RefusalsChangeNothingAndPickupsAddAtMostAMagazineUpToTheReserveCap) {
  GameObject* w = GameObject::Create("Rifle");
  auto* ammo = w->AddComponent<WeaponReloadSystem>();
  ammo->SetMaxBulletCount(30);
  ammo->SetMaxClipCount(90);
  ammo->SetBulletCount(30);
  ammo->SetClipCount(10);
  EXPECT_FALSE(ammo->TryReload()) << "full magazine";
  ammo->SetBulletCount(3);
  ammo->SetClipCount(0);
  EXPECT_FALSE(ammo->TryReload()) << "empty reserve";
  EXPECT_EQ(ammo->GetBulletCount(), 3);

  // AddClips returns what really went in, the smallest of the request, one magazine and the free
  // reserve: 100 into an empty reserve gives 30, and 30 on top of 80 gives 10.
  EXPECT_EQ(ammo->AddClips(100), 30) << "one magazine's worth per pick-up";
  EXPECT_EQ(ammo->AddClips(-50), 0) << "a negative amount takes nothing";
  EXPECT_EQ(ammo->GetClipCount(), 30);
  ammo->SetClipCount(80);
  EXPECT_EQ(ammo->AddClips(30), 10) << "capped by the reserve";
  EXPECT_EQ(ammo->GetClipCount(), 90);
}

TEST_F(ReloadTest, SequentialTimingAndTheBusEvents) {
  GameObject* w = GameObject::Create("Shotgun");
  w->AddComponent<engine::Animator>()->SetController(Controller());
  w->AddComponent<WeaponAnimationSystem>();
  auto* ammo = w->AddComponent<WeaponReloadSystem>();
  ammo->SetMaxBulletCount(30);
  ammo->SetMaxClipCount(90);
  ammo->SetBulletCount(27);
  ammo->SetClipCount(60);
  ammo->SetReloadMode(ReloadMode::Sequential);
  ammo->SetStartTime(0.5f);
  // Sequential time is the start plus one step per missing round: 27 of 30 lacks 3, so 0.5 + 3 *
  // 0.4 = 1.7 s. Half of that is 0.85 s, which falls between the two animator checks below.
  ammo->SetIterationTime(0.4f);
  std::vector<std::string> events;
  engine::SubscriptionSet subs;
  subs += engine::EventBus::Default().Subscribe("fwrs", [&] { events.push_back("start"); });
  subs += engine::EventBus::Default().Subscribe("fwre", [&] { events.push_back("end"); });
  auto* animator = w->GetComponent<engine::Animator>();

  ASSERT_TRUE(ammo->TryReload());
  EXPECT_FLOAT_EQ(ammo->ReloadTime(), 1.7f);
  EXPECT_EQ(animator->GetInteger("Reload"), 1);
  Frames(50);  // the first frame is at time 0, so this is 0.82 s
  EXPECT_EQ(animator->GetInteger("Reload"), 1);
  Frames(3);  // 0.87 s
  EXPECT_EQ(animator->GetInteger("Reload"), -1) << "cleared at half time";
  EXPECT_TRUE(ammo->IsReloading());
  // This makes 106 frames in all, which reach 105 / 60 = 1.75 s.
  Frames(53);  // past 1.7 s
  EXPECT_FALSE(ammo->IsReloading());
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

class InventoryTest : public WeaponTest {};

TEST_F(InventoryTest, SwitchesRememberTheLastWeaponAndGivePickedWeaponsBack) {
  Rig rig = MakeRig({{"P9", Mode::Single}, {"Scorpion", Mode::Free}});
  GameObject* p9 = rig.weapons[0];
  GameObject* smg = rig.weapons[1];
  for (GameObject* w : rig.weapons) w->GetComponent<WeaponAnimationSystem>()->SetTakeTime(0.5f);
  for (GameObject* w : rig.weapons) w->GetComponent<WeaponAnimationSystem>()->SetPutAwayTime(0.25f);
  int changes = 0;
  auto sub = rig.inventory->OnWeaponChanged().Subscribe([&] { ++changes; });

  ASSERT_TRUE(rig.inventory->ActivateWeapon(Id(p9)));
  EXPECT_TRUE(p9->ActiveSelf()) << "taken out at once";
  EXPECT_TRUE(Shooting(p9).Switching()) << "and not firing until ready";
  EXPECT_FALSE(rig.inventory->ActivateWeapon(Id(smg))) << "refused while a switch runs";
  // 0.5 s is 30 steps, and the first frame is at time 0, so the 31st is the one that reaches it.
  Frames(31);
  EXPECT_FALSE(Shooting(p9).Switching());
  EXPECT_EQ(rig.inventory->GetActiveWeaponID(), Id(p9));
  EXPECT_EQ(rig.inventory->GetLastWeaponID(), nullptr);
  EXPECT_EQ(changes, 1);

  Id(smg)->SetIsPicked(true);
  ASSERT_TRUE(rig.inventory->ActivateWeapon(Id(smg)));
  // Putting away takes 0.25 s and taking out 0.5 s, together 45 steps.
  Frames(50);
  EXPECT_FALSE(p9->ActiveSelf());
  EXPECT_TRUE(smg->ActiveSelf());
  EXPECT_EQ(rig.inventory->GetLastWeaponID(), Id(p9));

  ASSERT_TRUE(rig.inventory->ActivateWeapon(Id(p9), false));
  Frames(50);
  EXPECT_FALSE(Id(smg)->IsPicked()) << "a picked weapon is given up";
  EXPECT_EQ(rig.inventory->GetLastWeaponID(), Id(p9)) << "and not remembered";
  EXPECT_EQ(changes, 2) << "no event when asked for none";
}

TEST_F(InventoryTest, APickedFlagLeftFromAnEarlierLevelIsClearedWhenTheHolderIsMade) {
  // The flag sits on the ID that comes with the loaded data, not on the rig, so it can be set
  // before the holder exists.
  WeaponID* smg = Data("Scorpion")->Weapon();
  smg->SetIsPicked(true);
  Rig rig = MakeRig({{"P9", Mode::Single}, {"Scorpion", Mode::Free}});
  EXPECT_FALSE(smg->IsPicked());
}

TEST_F(InventoryTest, PuttingAWeaponAwayMidReloadCompletesTheReload) {
  Rig rig = MakeRig({{"P9", Mode::Single}, {"Scorpion", Mode::Free}});
  GameObject* p9 = rig.weapons[0];
  ASSERT_TRUE(rig.inventory->ActivateWeapon(Id(p9)));
  Frames(1);
  WeaponReloadSystem& ammo = Reload(p9);
  // Two seconds is far more than the 11 frames that run, so only the put-away can finish the
  // reload.
  ammo.SetReloadTime(2);
  ammo.SetBulletCount(4);
  ASSERT_TRUE(ammo.TryReload());
  Frames(10);
  ASSERT_TRUE(ammo.IsReloading());
  ASSERT_TRUE(rig.inventory->ActivateWeapon(Id(rig.weapons[1])));
  Frames(1);
  EXPECT_FALSE(p9->ActiveSelf());
  EXPECT_FALSE(ammo.IsReloading());
  EXPECT_EQ(ammo.GetBulletCount(), 12);
  EXPECT_EQ(ammo.GetClipCount(), 96 - 12) << "a fresh magazine: the four rounds are lost";
}

TEST_F(InventoryTest, APickedWeaponThatRunsDryHandsBackTheLastWeapon) {
  Rig rig = MakeRig({{"P9", Mode::Single}, {"Scorpion", Mode::Free}});
  GameObject* p9 = rig.weapons[0];
  GameObject* smg = rig.weapons[1];
  ASSERT_TRUE(rig.inventory->ActivateWeapon(Id(p9)));
  Frames(1);
  Id(smg)->SetIsPicked(true);
  ASSERT_TRUE(rig.inventory->ActivateWeapon(Id(smg)));
  Frames(2);
  ASSERT_EQ(rig.inventory->GetActiveWeaponID(), Id(smg));
  EXPECT_EQ(Reload(smg).GetClipCount(), 0) << "a picked weapon that is not owned comes with no reserve";
  // One round and no reserve: the shot empties the weapon, no reload is possible, and the holder
  // falls back to the remembered P9.
  Reload(smg).SetBulletCount(1);
  Press("Fire");
  Frames(20);
  Release("Fire");
  Frames(3);
  EXPECT_EQ(rig.inventory->GetActiveWeaponID(), Id(p9));
}

}  // namespace
}  // namespace weapontest
