/*
 * Keeps the player's progress: currency, counters, selected weapon and team, regions and online
 * identity. Amounts live in item data objects, and the setters pass values on to them, doing
 * nothing when an item is absent. Prepare links the currency item's changes to this object's own
 * event, so it must run before those changes can be heard. Save writes selections as unique ids,
 * which Load looks up again in the inventory, and Load ends by making sure an identity exists.
 */
#include "game/model/ProfileData.h"

#include "engine/base/Random.h"
#include "game/core/AppDateTime.h"
#include "game/core/SaveUtils.h"
#include "game/model/Inventory.h"
#include "game/model/ModelApp.h"
#include "game/model/ModelMath.h"
#include "game/model/Region.h"
#include "game/model/SaveRead.h"

using OVFramework::Core::AppDateTime;
using OVFramework::Core::DateTime;
using OVFramework::Core::SaveObject;
using OVFramework::Core::SaveUtils;
using OVFramework::Framework::ModelApp;
using OVFramework::Framework::SaveRead;

void ProfileData::Prepare() {
  if (_softCurrencyData)
    currencySubscription = _softCurrencyData->AmountChanged.Subscribe(
        [this](int oldValue, int newValue) { OnSoftCurrencyChanged(oldValue, newValue); });
  // Zero ticks mean that no creation time is set yet, so a date already present is kept.
  if (_creationDateTime.Ticks() == 0) _creationDateTime = AppDateTime::UtcNow();
}

void ProfileData::CheckProfile() {
  // An existing identity is never replaced, which makes this call repeatable. A new one gets a
  // random avatar, a name such as "Player48213" and the region's id as country.
  if (_profile) return;
  _profile = std::make_unique<PlayerProfile>();
  _profile->SetAvatarIndex(GetRandomAvatar());
  _profile->SetDisplayName("Player" + std::to_string(engine::Random::Range(10000, 1000000)));
  _profile->SetCountryCode(Region::Id());
}

RegionList& ProfileData::Regions() {
  // The list is built from _regions on first use, so Save and Load can rely on it without an
  // earlier setup call.
  if (!_regionList) _regionList = std::make_unique<RegionList>(_regions);
  return *_regionList;
}

void ProfileData::SetSoftCurrency(int value) {
  if (_softCurrencyData) _softCurrencyData->SetAmount(value);
}

void ProfileData::ApplyReward(int reward) {
  // The sum stops at the int limits instead of wrapping, so a large reward cannot turn a high
  // balance negative.
  SetSoftCurrency(OVFramework::Framework::SaturatingAdd(SoftCurrency(), reward));
}

void ProfileData::SetAdsFree(bool value) {
  // False changes nothing. True adds one unit to the no-ads item, again without overflowing.
  if (value && _noAdsData)
    _noAdsData->SetAmount(OVFramework::Framework::SaturatingAdd(_noAdsData->Amount(), 1));
}

void ProfileData::SetHeadshotCount(int value) {
  if (_statisticHeadShot) _statisticHeadShot->SetAmount(value);
}

void ProfileData::SetEnemyKilled(int value) {
  if (_statisticKills) _statisticKills->SetAmount(value);
}

void ProfileData::SetSelectedWeapon(WeaponData* value) {
  if (value == _selectedWeapon || !CanSelectWeapon(value)) return;
  WeaponData* old = _selectedWeapon;
  // The field changes before the event, so a listener that reads the selection already sees the
  // new weapon.
  _selectedWeapon = value;
  OnSelectedWeaponChanged(old, value);
}

void ProfileData::SetSelectedTeam(TeamData* value) {
  // The null test must come before Owned, which is called through the pointer. A team that is not
  // owned leaves the selection as it was.
  if (value == _selectedTeam || !value || !value->Owned()) return;
  TeamData* old = _selectedTeam;
  _selectedTeam = value;
  OnSelectedTeamChanged(old, value);
}

engine::Sprite* ProfileData::GetAvatar(int index) const {
  if (_avatars.empty()) return nullptr;
  // Indexes from a save or the backend are not checked against this list, so one out of range
  // shows the first avatar: with 8 avatars, both -1 and 8 give number 0.
  if (index < 0 || index >= static_cast<int>(_avatars.size())) return _avatars.front();
  return _avatars[static_cast<std::size_t>(index)];
}

int ProfileData::GetRandomAvatar() const {
  return engine::Random::Range(0, static_cast<int>(_avatars.size()));
}

std::unique_ptr<OVFramework::Core::SaveValue> ProfileData::Save(OVFramework::Core::SaveDocument& document) {
  auto object = std::make_unique<SaveObject>();
  object->Set(SaveTag::Region, Regions().Save(document));
  object->Set(SaveTag::SoftCurrency, SoftCurrency());
  if (_statisticHeadShot) object->Set(SaveTag::Statistic_Headshot, _statisticHeadShot->Save(document));
  if (_statisticKills) object->Set(SaveTag::Statistic_Kill, _statisticKills->Save(document));
  if (_noAdsData) object->Set(SaveTag::NoAds, _noAdsData->Save(document));
  if (_allWeaponUnlocked) object->Set(SaveTag::AllWeaponUnlocked, _allWeaponUnlocked->Save(document));
  // Only the id is stored, because a pointer has no meaning in another session. Without a
  // selection the tag is left out.
  if (auto* weapon = SelectedWeapon())
    object->Set(SaveTag::SelectedWeapon, std::string_view(weapon->UniqueId()));
  if (_creationDateTime.Ticks() != 0)
    object->Set(SaveTag::CreationDateTime, SaveUtils::SaveDateTime(_creationDateTime));
  if (_profile) object->Set(SaveTag::PlayerProfile, _profile->Save(document));
  if (auto* team = SelectedTeam()) object->Set(SaveTag::SelectedTeam, std::string_view(team->UniqueId()));
  return object;
}

namespace {

// Gives null when there is no inventory, and also when the id belongs to an item of another type,
// so a weapon's id cannot become a team.
template <class T>
T* FindInInventory(const std::string& id) {
  auto* inventory = ModelApp::GetInventory();
  return inventory ? dynamic_cast<T*>(inventory->Find(id)) : nullptr;
}

}  // namespace

void ProfileData::Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument& document) {
  auto* object = dynamic_cast<const SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "User");
    return;
  }
  const SaveObject& o = *object;
  if (o.Has(SaveTag::Region)) Regions().Load(o[SaveTag::Region], document);
  // The amount goes through the setter, so after Prepare the loaded balance can reach the currency
  // listeners like any other change.
  if (auto coins = SaveRead::Int(o, SaveTag::SoftCurrency, "User")) SetSoftCurrency(*coins);
  // The selection is assigned directly, skipping both the CanSelectWeapon test and the change
  // event. An id not found as a weapon clears it; a missing tag keeps the current one.
  if (auto id = SaveRead::String(o, SaveTag::SelectedWeapon, "User"))
    _selectedWeapon = FindInInventory<WeaponData>(*id);
  if (_noAdsData && o.Has(SaveTag::NoAds)) _noAdsData->Load(o[SaveTag::NoAds], document);
  // The kill and headshot counts can be stored in two forms. The item's own saved value wins, and
  // the plain number under HeadshotCount is read only when that tag is absent.
  if (o.Has(SaveTag::Statistic_Headshot)) {
    if (_statisticHeadShot) _statisticHeadShot->Load(o[SaveTag::Statistic_Headshot], document);
  } else if (auto legacy = SaveRead::Int(o, SaveTag::HeadshotCount, "User")) {
    SetHeadshotCount(*legacy);
  }
  if (o.Has(SaveTag::Statistic_Kill)) {
    if (_statisticKills) _statisticKills->Load(o[SaveTag::Statistic_Kill], document);
  } else if (auto legacy = SaveRead::Int(o, SaveTag::EnemyKilled, "User")) {
    SetEnemyKilled(*legacy);
  }
  // A save without a creation date gets the current time, replacing any date Prepare has set.
  if (o.Has(SaveTag::CreationDateTime))
    _creationDateTime = SaveUtils::LoadDateTime(o[SaveTag::CreationDateTime], AppDateTime::UtcNow());
  else
    _creationDateTime = AppDateTime::UtcNow();
  if (o.Has(SaveTag::PlayerProfile)) {
    // The existing identity object stays, so its listeners stay subscribed.
    if (!_profile) _profile = std::make_unique<PlayerProfile>();
    _profile->Load(o[SaveTag::PlayerProfile], document);
  }
  if (_allWeaponUnlocked && o.Has(SaveTag::AllWeaponUnlocked))
    _allWeaponUnlocked->Load(o[SaveTag::AllWeaponUnlocked], document);
  if (auto id = SaveRead::String(o, SaveTag::SelectedTeam, "User"))
    _selectedTeam = FindInInventory<TeamData>(*id);
  // This comes last so that an identity from the save is kept and a random one is made only when
  // the save had none.
  CheckProfile();
}
