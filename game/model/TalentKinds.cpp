/*
 * Turns a talent's multiplier m into changed figures by two routes. Apply(IParams&) rewrites the
 * set it is handed, so talents applied in turn build on each other's results. Apply(type, x)
 * changes nothing and returns x as it came unless type is the talent's own.
 */
#include "game/model/TalentKinds.h"

#include "game/model/ModelMath.h"

using OVFramework::Framework::RoundToEvenInt;

void MorePowerTalent::Apply(IParams& p) const {
  p.SetDamage(RoundToEvenInt((multiplier + 1.0f) * static_cast<float>(p.Damage())));
}
float MorePowerTalent::Apply(TalentType type, float x) const {
  return type == GetTalentType() ? x * (multiplier + 1.0f) : x;
}

void RapidFireTalent::Apply(IParams& p) const {
  // The rate is a float yet still ends up whole, so a small gain can vanish: rate 4 with
  // multiplier 0.1 gives 4.4 and stays 4.
  p.SetFireRate(static_cast<float>(RoundToEvenInt(p.FireRate() * (multiplier + 1.0f))));
}
float RapidFireTalent::Apply(TalentType type, float x) const {
  return type == GetTalentType() ? x * (multiplier + 1.0f) : x;
}

// Subtracts, as the gain is a shorter time: 2 with multiplier 0.25 becomes 1.5.
void RapidReloadTalent::Apply(IParams& p) const { p.SetReloadTime(p.ReloadTime() * (1.0f - multiplier)); }
float RapidReloadTalent::Apply(TalentType type, float x) const {
  return type == GetTalentType() ? x * (1.0f - multiplier) : x;
}

void MoreBulletsTalent::Apply(IParams& p) const {
  p.SetClipSize(RoundToEvenInt((multiplier + 1.0f) * static_cast<float>(p.ClipSize())));
  p.SetMaxBullet(RoundToEvenInt((multiplier + 1.0f) * static_cast<float>(p.MaxBullet())));
}
float MoreBulletsTalent::Apply(TalentType type, float x) const {
  return type == GetTalentType() ? x * (multiplier + 1.0f) : x;
}

float StrongHealthTalent::Apply(TalentType type, float x) const {
  return type == GetTalentType() ? x * (multiplier + 1.0f) : x;
}

float ValuableCoinTalent::Apply(TalentType type, float x) const {
  return type == GetTalentType() ? x * (multiplier + 1.0f) : x;
}
