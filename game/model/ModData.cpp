/*
 * Applies weapon mods by reading a parameter from the set, scaling it and writing the result back
 * to the same set. Since the input is the current value, mods applied in succession build on one
 * another. The whole-number parameters go through saturating conversions, so a huge product ends
 * at the int limit.
 */
#include "game/model/ModData.h"

#include "game/model/ModelApp.h"
#include "game/model/ModelMath.h"

using OVFramework::Framework::CeilToIntSaturated;
using OVFramework::Framework::FloorToIntSaturated;

std::string ModData::Title() const { return OVFramework::Framework::ModelApp::Localize(_titleKey); }
std::string ModData::Description() const {
  return OVFramework::Framework::ModelApp::Localize(_descriptionKey);
}

// With m = 0.25 a reload of 2 becomes 1.5.
void InstantReloadMod::ApplyMode(Params& p, float m) const { p.SetReloadTime((1.0f - m) * p.ReloadTime()); }

void RapidFireMod::ApplyMode(Params& p, float m) const { p.SetFireRate((m + 1.0f) * p.FireRate()); }

void MorePowerMod::ApplyMode(Params& p, float m) const {
  // Rounds up, so a small bonus still counts: 10 damage with m = 0.25 gives 12.5, stored as 13.
  p.SetDamage(CeilToIntSaturated((m + 1.0f) * static_cast<float>(p.Damage())));
}

void EvenMoreBulletsMod::ApplyMode(Params& p, float m) const {
  // Rounds down: a clip of 10 with m = 0.25 becomes 12.
  p.SetClipSize(FloorToIntSaturated((m + 1.0f) * static_cast<float>(p.ClipSize())));
  p.SetMaxBullet(FloorToIntSaturated((m + 1.0f) * static_cast<float>(p.MaxBullet())));
}
