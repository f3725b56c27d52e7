/*
 * Exercises firing from button to hit: repeat rate, bursts, aimed shots, the attack state, empty
 * magazines and what the ray strikes. A test builds a rig, calls Ready to take the weapon in hand
 * and count its shots, then holds and releases a virtual button over a set number of frames. Ready
 * has to come before the first Press, or shots would go uncounted. Results come from that count,
 * the ammo counts, the ShotProbe records and the damage lists of the targets.
 */
#include <gtest/gtest.h>

#include "tests/game/gameplay/weapons/WeaponTestSupport.h"

namespace weapontest {
namespace {

using Mode = WeaponShootingSystem::Mode;

class ShootingTest : public WeaponTest {
 protected:
  // Takes the first weapon of the rig into the hand and counts its shots.
  GameObject* Ready(Rig& rig, int index = 0) {
    GameObject* w = rig.weapons[static_cast<size_t>(index)];
    // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot stand in a
    // function with a result.
    EXPECT_TRUE(rig.inventory->ActivateWeapon(Id(w)));
    // One frame lets the switch finish, so the weapon may fire when the button goes down.
    Frames(1);
    subscription = Shooting(w).Shoted().Subscribe([this] { ++shots; });
    return w;
  }
  int shots = 0;
  engine::Subscription subscription;
};

TEST_F(ShootingTest, HeldFireRepeatsAtTheWeaponRateInSingleFreeAndQueueModes) {
  struct Case {
    const char* name;
    Mode mode;
    int framesHeld;
    int expectedShots;
  };
  // P9: 4 rounds/s, so a shot and then 0.25 s (15 frames) plus the loop's frame waits per shot.
  const Case cases[] = {
      {"single, one second", Mode::Single, 60, 4},
      {"free, one second", Mode::Free, 60, 4},
      {"queue of three, one second: the second burst started runs to its end", Mode::Queue, 60, 6},
      {"single, a tap", Mode::Single, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shots = 0;
    Rig rig = MakeRig({{"P9", c.mode}});
    GameObject* w = Ready(rig);
    Press("Fire");
    Frames(c.framesHeld);
    Release("Fire");
    // The tail lets a burst that is under way finish: two bursts of three give 6 shots and leave
    // 12 - 6 = 6 rounds.
    Frames(40);
    EXPECT_EQ(shots, c.expectedShots);
    EXPECT_EQ(Reload(w).GetBulletCount(), 12 - c.expectedShots);
    // The buttons are global, so the old firearm must be gone before the next case presses Fire.
    engine::DestroyImmediate(rig.holder);
  }
}

TEST_F(ShootingTest, AQueueBurstEndsAtTheShotThatEmptiesTheMagazine) {
  Rig rig = MakeRig({{"P9", Mode::Queue}});
  GameObject* w = Ready(rig);
  // Five are asked for but two are loaded, and the empty reserve rules out a reload, so the burst
  // can give just two shots.
  Shooting(w).SetFixedQueueCount(5);
  Reload(w).SetBulletCount(2);
  Reload(w).SetClipCount(0);
  Press("Fire");
  Frames(2);
  Release("Fire");
  Frames(120);
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(Reload(w).GetBulletCount(), 0) << "never below zero";
}

TEST_F(ShootingTest, SnipeFiresOnReleaseAndCancelSightEndsTheAimWithoutAShot) {
  Rig rig = MakeRig({{"P9", Mode::Snipe}});
  GameObject* w = Ready(rig);
  auto* crosshair = w->GetComponent<Ferrox::UI::Crosshair>();
  Press("Fire");
  Frames(30);
  EXPECT_EQ(shots, 0) << "holding only aims";
  EXPECT_EQ(crosshair->GetPreset(), Ferrox::UI::Crosshair::Preset::Dot);
  Release("Fire");
  Frames(2);
  EXPECT_EQ(shots, 1) << "the shot leaves on release";
  EXPECT_EQ(crosshair->GetPreset(), Ferrox::UI::Crosshair::Preset::Default);
  Frames(40);

  Press("Fire");
  Frames(5);
  // Fire is still held here; the cancel has to come first, since letting go of Fire would shoot.
  Press("Cancel Sight");
  Frames(2);
  Release("Cancel Sight");
  Release("Fire");
  Frames(40);
  EXPECT_EQ(shots, 1) << "a cancelled aim fires nothing";
}

TEST_F(ShootingTest, TheAttackStateIsReadBackInTheShotFrameAndClearedAtTheEndOfIt) {
  Rig rig = MakeRig({{"P9", Mode::Single}});
  GameObject* w = Ready(rig);
  auto* probe = w->GetComponent<ShotProbe>();
  // Drops the frames recorded during Ready, so the count covers the shot alone.
  probe->states.clear();
  Press("Fire");
  Frames(3);
  Release("Fire");
  Frames(2);
  ASSERT_EQ(shots, 1);
  int attackFrames = 0;
  for (auto s : probe->states) attackFrames += s == WeaponActionState::Attack;
  EXPECT_EQ(attackFrames, 1) << "\"Fire\" is 1 from the shot to the end of that frame only";
  EXPECT_EQ(probe->states.back(), WeaponActionState::Idle);
}

TEST_F(ShootingTest, AZeroFireRateKeepsTheAuthoredDelayAndTheWeaponKeepsFiring) {
  WeaponData* p9 = Data("P9");
  ::Params& params = p9->ParamsMod();
  float rate = params.FireRate();
  params.SetFireRate(0);
  Rig rig = MakeRig({{"P9", Mode::Single}});
  GameObject* w = Ready(rig);
  // The rate lives in the loaded weapon data, not in the rig, so the zero is kept only while the
  // weapon is made and taken out.
  params.SetFireRate(rate);
  EXPECT_FLOAT_EQ(Shooting(w).GetDelay(), 0.25f) << "the editor value";
  Press("Fire");
  Frames(60);
  Release("Fire");
  EXPECT_GE(shots, 3);
}

TEST_F(ShootingTest, AnEmptyMagazineReloadsFromReserveElseClicksOncePerPress) {
  Rig rig = MakeRig({{"P9", Mode::Single}});
  GameObject* w = Ready(rig);
  WeaponReloadSystem& ammo = Reload(w);
  ammo.SetEmptyReloadTime(0.5f);
  ammo.SetBulletCount(0);
  Press("Fire");
  Frames(2);
  EXPECT_TRUE(ammo.IsReloading()) << "the first frame with Fire held starts a reload";
  Release("Fire");
  Frames(40);
  EXPECT_FALSE(ammo.IsReloading());
  EXPECT_EQ(ammo.GetBulletCount(), 12);
  EXPECT_EQ(shots, 0);

  ammo.SetBulletCount(0);
  ammo.SetClipCount(0);
  auto* probe = w->GetComponent<ShotProbe>();
  probe->fire.clear();
  for (int press = 0; press < 2; ++press) {
    Press("Fire");
    Frames(10);
    Release("Fire");
    Frames(3);
  }
  int clicks = 0;
  // The animator's "Fire" rests at -1, is 1 for a shot and 0 for an empty click, so counting zeros
  // counts frames with a click; two in all means one frame per press.
  for (int f : probe->fire) clicks += f == 0;
  EXPECT_EQ(clicks, 2) << "one empty click per press, however long it is held";
  EXPECT_EQ(shots, 0);
  EXPECT_FALSE(ammo.IsReloading());
}

TEST_F(ShootingTest, ARayFromInsideThePlayersCapsuleHitsTheTargetNotThePlayer) {
  GameObject* player = GameObject::Create("Player");
  player->SetTag("Player");
  auto* capsule = player->AddComponent<engine::CapsuleCollider>();
  capsule->SetHeight(2);
  capsule->SetRadius(0.5f);
  auto* playerHealth = player->AddComponent<FakeHealth>();
  GameObject* crate = Box("Crate", {0, 0, 10});
  auto* crateHealth = crate->AddComponent<FakeHealth>();

  Rig rig = MakeRig({{"P9", Mode::Single}});
  // Holder and capsule share the origin, so the ray starts inside the capsule. The crate's near
  // face is 9.5 ahead, well within the fire range of 100.
  rig.holder->transform().SetParent(&player->transform(), false);
  GameObject* w = Ready(rig);
  Press("Fire");
  Frames(2);
  Release("Fire");
  Frames(2);
  ASSERT_EQ(shots, 1);
  EXPECT_TRUE(playerHealth->taken.empty());
  EXPECT_EQ(crateHealth->taken, std::vector<int>{14}) << "the weapon's effective damage";
  EXPECT_GT(w->GetComponent<Ferrox::UI::Crosshair>()->GetHitEffectAlpha(), 0.5f) << "the hit marker flared";
}

}  // namespace
}  // namespace weapontest
