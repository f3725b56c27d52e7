// Weapon parameters, mods, talents on the effective set, ownership and identity.
#include <regex>

#include "ModelTestSupport.h"
#include "game/core/SaveArray.h"
#include "game/model/TalentKinds.h"

namespace modeltest {
namespace {

// Mods round differently from talents: damage goes up to the next whole number, so 12.5 becomes 13
// where a talent gives 12, and bullet counts are cut down, 7.5 to 7 and 37.5 to 37. A negative
// multiplier weakens the weapon under the same rule: 9 x 0.5 = 4.5 becomes 5.
TEST(Weapons, ModsApplyInOrderWithTheirRounding) {
  ModData* power = nullptr;
  struct Case {
    const char* mod;
    float m;
    Params in;
    Params out;
  } cases[] = {
      {"MorePower", 0.25f, Params(0, 0, 10, 0, 0, 0, 0), Params(0, 0, 13, 0, 0, 0, 0)},  // ceiling of 12.5
      {"EvenMoreBullets", 0.5f, Params(0, 0, 0, 5, 25, 0, 0), Params(0, 0, 0, 7, 37, 0, 0)},
      {"RapidFire", 0.5f, Params(0, 4, 0, 0, 0, 0, 0), Params(0, 6, 0, 0, 0, 0, 0)},
      {"InstantReload", 0.25f, Params(0, 0, 0, 0, 0, 2, 0), Params(0, 0, 0, 0, 0, 1.5f, 0)},
      {"MorePower", -0.5f, Params(0, 0, 9, 0, 0, 0, 0), Params(0, 0, 5, 0, 0, 0, 0)},  // weaker is allowed
  };
  ModelWorld run;
  for (auto& c : cases) {
    power = run.Load<ModData>(std::string("Weapons/Mods/") + c.mod);
    Params p = c.in;
    // The multiplier is passed in by the caller, and the copy is changed in place.
    power->ApplyMode(p, c.m);
    EXPECT_EQ(p, c.out) << c.mod << " " << c.m;
  }
}

// ParamsMod builds the effective set once and returns a reference to the cached object, separate
// from the base Params. A write through that reference stays in the cache, never reaches the base
// values, and is gone after ResetParamMod.
TEST(Weapons, EffectiveSetIsACopyWithModsAndOwnedTalentsUntilReset) {
  ModelWorld run;
  auto* p9 = run.Load<WeaponData>("Weapons/P9");  // no mods
  // With no mods and each talent at level 0, the fresh set must equal the base values exactly.
  Params& effective = p9->ParamsMod();
  EXPECT_EQ(effective, p9->Params());
  EXPECT_NE(&effective, &p9->Params());
  effective.SetDamage(999);
  EXPECT_NE(p9->Params().Damage(), 999);
  EXPECT_EQ(&p9->ParamsMod(), &effective);  // cached
  p9->ResetParamMod();
  EXPECT_EQ(p9->ParamsMod().Damage(), p9->Params().Damage());

  // MorePower at level 5: m = 0.25; 14 -> 17.5 -> 18 (halves to even: 17.5 -> 18).
  auto* talent = run.Load<TalentData>("Talents/MorePower");
  for (int i = 0; i < 5; ++i) talent->Upgrade();
  EXPECT_FLOAT_EQ(talent->Multiplier(), 0.25f);
  EXPECT_EQ(p9->ParamsMod().Damage(), 18) << "a talent change rebuilds the set without a reset";
  p9->ResetParamMod();
  EXPECT_EQ(p9->ParamsMod().Damage(), 18);

  // Mods first (ceiling), then talents (nearest): Falcon .45 26 -> ceil(28.6) = 29 -> 36.25 -> 36.
  auto* falcon = run.Load<WeaponData>("Weapons/Falcon45");
  EXPECT_EQ(falcon->ParamsMod().Damage(), 36);
}

TEST(Weapons, TalentLevelsLoadedDuringTheRunReachTheEffectiveSet) {
  ModelWorld run;
  auto* p9 = run.Load<WeaponData>("Weapons/P9");
  // This read fills the cache before the load. Without it the set would first be built afterwards
  // and would show 18 even if stale sets were never noticed.
  EXPECT_EQ(p9->ParamsMod().Damage(), 14);
  // A save read after start: levels are stored without an event, so no one resets the set.
  SaveDocument doc;
  auto levels = std::make_unique<OVFramework::Core::SaveArray>();
  auto power = std::make_unique<SaveObject>();  // MorePower is the first talent
  // Entries match talents by position, so a list with one entry is enough to reach MorePower.
  power->Set("CurrentLevel", 5);
  levels->Add(std::move(power));
  SaveObject root;
  root.Set("AllTalents", std::move(levels));
  run.Manager<TalenetManager>()->Load(&root, doc);
  EXPECT_EQ(p9->ParamsMod().Damage(), 18);
}

// Trying and owning exclude each other. A weapon can be owned through the unlock of all weapons
// while its own Amount stays 0, and owning it ends both CanTry and Trial even though it is still
// set as the weapon being tried.
TEST(Weapons, OwnershipTrialAndTry) {
  ModelWorld run;
  auto* ark = run.Load<WeaponData>("Weapons/ARK7");
  auto* falcon = run.Load<WeaponData>("Weapons/Falcon45");
  EXPECT_FALSE(ark->Owned());
  EXPECT_TRUE(ark->CanTry());
  EXPECT_FALSE(falcon->CanTry());  // pistols are never lent
  EXPECT_FALSE(ark->Trial());
  run.User().SetTryingWeapon(ark);
  EXPECT_TRUE(ark->Trial());
  run.User().AllWeaponUnlockedData()->SetAmount(1);
  EXPECT_TRUE(ark->Owned());
  EXPECT_EQ(ark->Amount(), 0);
  EXPECT_FALSE(ark->CanTry());
  EXPECT_FALSE(ark->Trial());

  int changes = 0;
  auto sub = ark->BuyApplyChanged().Subscribe([&] { ++changes; });
  // One purchase must raise exactly one change, even for a weapon that already counts as owned.
  ark->BuyApply(1);
  EXPECT_EQ(changes, 1);
}

// The constructor is positional: the second value is the fire rate, the third the damage and the
// seventh the zoom. The maxima are the scale of the bars and not the values of this set, as with a
// Range maximum of 1000, which appears nowhere in it.
TEST(Weapons, StatBarValuesAndMaxima) {
  Params p(100, 8, 20, 30, 120, 2, 4);
  EXPECT_EQ(p.GetValue(Param::Damage), ParamValue(20));
  EXPECT_EQ(p.GetValue(Param::FireRate), ParamValue(8.0f));
  EXPECT_EQ(p.GetValue(Param::ShotCount), ParamValue(0.1f));
  EXPECT_EQ(p.GetMaxValue(Param::Damage), ParamValue(120));
  EXPECT_EQ(p.GetMaxValue(Param::ClipSize), ParamValue(200));
  EXPECT_EQ(p.GetMaxValue(Param::Range), ParamValue(1000.0f));
  EXPECT_EQ(p.GetMaxValue(Param::MaxBullet), ParamValue(1.0f));
  EXPECT_EQ(p.GetMaxValue(Param::ShotCount), ParamValue(1.0f));
  auto copy = p.Clone();
  EXPECT_EQ(copy->Zoom(), 4.0f);
}

// The value is the time between shots, one ninth of a second for the first weapon. A weapon
// without a fire rate must not divide by zero, since an infinite result would spread into whatever
// is computed from it.
TEST(Weapons, ShootFrequencyOfAWeaponThatDoesNotFire) {
  ModelWorld run;
  EXPECT_FLOAT_EQ(run.Load<WeaponData>("Weapons/ARK7")->ShootFrequency(), 1.0f / 9.0f);
  auto* tanto = run.Load<WeaponData>("Weapons/Tanto");
  EXPECT_TRUE(std::isfinite(tanto->ShootFrequency()));
}

TEST(WeaponIdentity, GeneratedIdsAndEquality) {
  std::string id = Ferrox::Runtime::WeaponID::GenerateID();
  // regex_match has to cover the whole string, so the id is exactly 32 digits with upper-case
  // letters and no separators or braces.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{32}"))) << id;
  EXPECT_NE(id, Ferrox::Runtime::WeaponID::GenerateID());

  Ferrox::Runtime::WeaponID a, b, c;
  a.SetID("ABC");
  a.SetDisplayName("weapon.one");
  b.SetID("ABC");
  b.SetDisplayName("weapon.other");
  c.SetID("DEF");
  // Only the id decides equality; the display names differ on purpose. SameWeapon adds the null
  // cases: two nulls are the same weapon, a null and a real one are not, in either order.
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_TRUE(Ferrox::Runtime::SameWeapon(nullptr, nullptr));
  EXPECT_FALSE(Ferrox::Runtime::SameWeapon(&a, nullptr));
  EXPECT_FALSE(Ferrox::Runtime::SameWeapon(nullptr, &a));
  EXPECT_TRUE(Ferrox::Runtime::SameWeapon(&a, &b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode())
      << "equal identities hash alike, so a map keyed by them finds either";

  // Drop properties compare by content, and a null weapon is a valid part of them. Equal ones must
  // also hash alike, or a hashed container could miss an entry that is there.
  Ferrox::Runtime::DropProperties d1(nullptr, 2.0f), d2(nullptr, 2.0f), d3(nullptr, 3.0f);
  EXPECT_TRUE(d1 == d2);
  EXPECT_FALSE(d1 == d3);
  EXPECT_TRUE(Ferrox::Runtime::DropProperties::Empty == Ferrox::Runtime::DropProperties());
  EXPECT_EQ(d1.GetHashCode(), d2.GetHashCode());
}

TEST(WeaponIdentity, CatalogueWeaponsNameTheirIdentity) {
  ModelWorld run;
  auto* ark = run.Load<WeaponData>("Weapons/ARK7");
  // The identity is used through this pointer below, so a null has to end the test here.
  ASSERT_NE(ark->Weapon(), nullptr);
  EXPECT_EQ(ark->Weapon()->LocalizedDisplayName(), "AR-K7");
  EXPECT_EQ(ark->Title(), "AR-K7");
  EXPECT_FALSE(ark->Weapon()->IsPicked());
}

}  // namespace
}  // namespace modeltest
