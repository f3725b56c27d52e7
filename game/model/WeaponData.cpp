/*
 * Builds a weapon's effective figures on demand and works out whether it is owned or on trial.
 * ParamsMod reuses its cached set while a hash of the talents is unchanged, and otherwise starts
 * again from the base figures; ShootFrequency reads the base figures only. Ownership and trial are
 * worked out on each call from the amount and the current user.
 */
#include "game/model/WeaponData.h"

#include <functional>

#include "game/model/ModelApp.h"
#include "game/model/ProfileData.h"
#include "game/model/TalenetManager.h"

using OVFramework::Framework::ModelApp;

namespace {

// A fingerprint of every talent's level and multiplier.
std::size_t TalentState() {
  std::size_t h = 0;
  if (auto* talents = ModelApp::Talents())
    for (auto* talent : talents->AllTalents()) {
      if (!talent) continue;
      // The address is hashed too, so a different talent with equal figures still changes the
      // result.
      h = h * 1000003u ^ std::hash<const void*>{}(talent);
      h = h * 1000003u ^ std::hash<int>{}(talent->CurrentLevel());
      h = h * 1000003u ^ std::hash<float>{}(talent->Multiplier());
    }
  return h;
}

}  // namespace

::Params& WeaponData::ParamsMod() {
  std::size_t state = TalentState();
  if (_paramsMod && state == _paramsModTalents) return *_paramsMod;
  ::Params set = _params.Copy();
  // The order matters: talents multiply, and may round, what the mods have already produced.
  for (const auto& mod : _modItems) mod.Apply(set);
  if (auto* talents = ModelApp::Talents())
    for (auto* talent : talents->AllTalents())
      if (talent && talent->CurrentLevel() > 0) talent->Apply(set);
  // Assigned in place, so a reference taken earlier sees the new figures.
  _paramsMod = set;
  _paramsModTalents = state;
  return *_paramsMod;
}

float WeaponData::ShootFrequency() const {
  float rate = _params.FireRate();
  // A rate of 4 gives 0.25; a rate of zero or less gives 0 instead of a division by zero.
  return rate > 0 ? 1.0f / rate : 0.0f;
}

bool WeaponData::Owned() const {
  if (Amount() > 0) return true;
  auto* user = ModelApp::User();
  return user && user->AllWeaponUnlocked();
}

bool WeaponData::CanTry() const { return !Owned() && _catagory != WeaponCatagory::Pistol; }

bool WeaponData::Trial() const {
  auto* user = ModelApp::User();
  // Owning the weapon ends the trial even while the user's TryingWeapon still points here.
  return !Owned() && user && user->TryingWeapon() == this;
}

void WeaponData::OnAmountChanged(int oldValue, int newValue) {
  ItemData::OnAmountChanged(oldValue, newValue);
  buyApplyChanged();
}
