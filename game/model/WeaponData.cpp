#include "game/model/WeaponData.h"

#include "game/model/ModelApp.h"
#include "game/model/ProfileData.h"
#include "game/model/TalenetManager.h"

using OVFramework::Framework::ModelApp;

::Params& WeaponData::ParamsMod() {
  if (_paramsMod) return *_paramsMod;
  ::Params set = _params.Copy();
  for (const auto& mod : _modItems) mod.Apply(set);
  _paramsMod = set;
  if (auto* talents = ModelApp::Talents())
    for (auto* talent : talents->AllTalents())
      if (talent && talent->CurrentLevel() > 0) talent->Apply(*_paramsMod);
  return *_paramsMod;
}

float WeaponData::ShootFrequency() const {
  float rate = _params.FireRate();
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
  return !Owned() && user && user->TryingWeapon() == this;
}

void WeaponData::OnAmountChanged(int oldValue, int newValue) {
  ItemData::OnAmountChanged(oldValue, newValue);
  buyApplyChanged();
}
