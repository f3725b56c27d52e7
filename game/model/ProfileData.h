/*
 * Gives the game one place to read and change what the player owns and has chosen. Money, ad
 * removal and the two counters live in item objects that the profile merely points at, and the
 * getters turn a missing item into 0 or false. The weapon and squad choices are pointers that fall
 * back to a default. Only the identity and the region list are owned here; weapons, items, regions
 * and pictures are raw pointers the profile does not own. The SaveTag enum and the name table at
 * the end work as a pair for saving.
 */
#pragma once
// The player's persistent profile: currency, selected weapon and squad member, kill and headshot
// counters, markers, the campaign's regions, the creation date and the online identity. A plain
// record held by the application object and saved under "User".
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/render/Sprite.h"
#include "game/core/DateTime.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveObject.h"
#include "game/model/CurrencyItemData.h"
#include "game/model/NoAdsItemData.h"
#include "game/model/PlayerProfile.h"
#include "game/model/RegionList.h"
#include "game/model/StatisticItemData.h"
#include "game/model/TeamData.h"
#include "game/model/WeaponData.h"

class ProfileData : public OVFramework::Core::ISaveable {
 public:
  // The values are positions in the name table at the end of the file: NoAds = 9 is its tenth
  // entry. They must run from 0 without gaps, and a new tag goes into both lists at the same
  // place.
  enum class SaveTag {
    Region = 0,
    SoftCurrency = 1,
    SelectedWeapon = 2,
    HeadshotCount = 3,
    CreationDateTime = 4,
    EnemyKilled = 5,
    PlayerProfile = 6,
    Statistic_Headshot = 7,
    Statistic_Kill = 8,
    NoAds = 9,
    AllWeaponUnlocked = 10,
    SelectedTeam = 11
  };

  ProfileData() = default;
  // Listeners attach to the events of this very object, so a copy would split them from the state
  // they watch.
  ProfileData(const ProfileData&) = delete;
  ProfileData& operator=(const ProfileData&) = delete;

  // The preparation step of the application's creation: relays currency changes, stamps the date.
  void Prepare();
  // The new-game step.
  void Initialize() { CheckProfile(); }
  // Creates the online identity (random avatar and name, the device's country) when there is none.
  void CheckProfile();

  RegionList& Regions();

  // The amount is kept by the item, not by the profile. Until the item pointer is filled in, the
  // balance reads as 0.
  int SoftCurrency() const { return _softCurrencyData ? _softCurrencyData->Amount() : 0; }
  void SetSoftCurrency(int value);
  // A plain alias of the soft currency, both here and in the setter. The hard currency has no
  // storage and is a constant 0.
  int Currency() const { return SoftCurrency(); }
  void SetCurrency(int value) { SetSoftCurrency(value); }
  int HardCurrency() const { return 0; }
  void ApplyReward(int reward);

  bool AdsFree() const { return _noAdsData && _noAdsData->Owned(); }
  // True adds one no-ads unit; false does nothing.
  void SetAdsFree(bool value);
  bool AllWeaponUnlocked() const { return _allWeaponUnlocked && _allWeaponUnlocked->Owned(); }

  int HeadshotCount() const { return _statisticHeadShot ? _statisticHeadShot->Amount() : 0; }
  void SetHeadshotCount(int value);
  int EnemyKilled() const { return _statisticKills ? _statisticKills->Amount() : 0; }
  void SetEnemyKilled(int value);

  // The selection, or the default while none is selected.
  WeaponData* SelectedWeapon() const { return _selectedWeapon ? _selectedWeapon : _defaultWeapon; }
  void SetSelectedWeapon(WeaponData* value);
  bool CanSelectWeapon(const WeaponData* weapon) const { return weapon && weapon->Owned(); }
  // Falls back as SelectedWeapon() does, so null comes back only when no default is set either.
  TeamData* SelectedTeam() const { return _selectedTeam ? _selectedTeam : _defaultTeamMember; }
  void SetSelectedTeam(TeamData* value);

  WeaponData* DefaultWeapon() const { return _defaultWeapon; }
  WeaponData* SecondaryWeapon() const { return _secondaryWeapon; }
  TeamData* DefaultTeamMember() const { return _defaultTeamMember; }
  // The item accessors from here to StatisticHeadShot() hand out the bare pointer, which can be
  // null, unlike the amount getters above.
  OVFramework::Framework::Data::CurrencyItemData* SoftCurrencyData() const { return _softCurrencyData; }
  OVFramework::Framework::Data::NoAdsItemData* NoAdsData() const { return _noAdsData; }
  OVFramework::Framework::Data::ItemData* AllWeaponUnlockedData() const { return _allWeaponUnlocked; }
  OVFramework::Framework::Statistic::StatisticItemData* StatisticKills() const { return _statisticKills; }
  OVFramework::Framework::Statistic::StatisticItemData* StatisticHeadShot() const {
    return _statisticHeadShot;
  }
  // May hold null entries, which a RegionList built from it leaves out. For {A, null, B}, B is at
  // 2 here but has index 1 in such a list.
  const std::vector<RegionData*>& RegionAssets() const { return _regions; }
  const std::vector<engine::Sprite*>& Avatars() const { return _avatars; }
  // Null while there is no identity, so callers test it before asking for the id.
  PlayerProfile* Profile() const { return _profile.get(); }
  const OVFramework::Core::DateTime& CreationDateTime() const { return _creationDateTime; }
  WeaponData* TryingWeapon() const { return _tryingWeapon; }
  // The tried weapon stands beside the selection: SelectedWeapon() does not look at it, and no
  // event reports the change.
  void SetTryingWeapon(WeaponData* value) { _tryingWeapon = value; }

  // The first picture for an index outside the array; null without pictures.
  engine::Sprite* GetAvatar(int index) const;
  int GetRandomAvatar() const;

  std::unique_ptr<OVFramework::Core::SaveValue> Save(OVFramework::Core::SaveDocument& document) override;
  void Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument& document) override;

  engine::Event<int, int> OnSoftCurrencyChanged;                    // (old, new)
  engine::Event<WeaponData*, WeaponData*> OnSelectedWeaponChanged;  // (old, new)
  engine::Event<TeamData*, TeamData*> OnSelectedTeamChanged;        // (old, new)

  // Hands the visitor the references to assets, each under its name. The identity, the date and
  // the current selections are run-time state and are left out.
  template <class V>
  void Fields(V& v) {
    v("_regions", _regions);
    v("_defaultWeapon", _defaultWeapon);
    v("_secondaryWeapon", _secondaryWeapon);
    v("_defaultTeamMember", _defaultTeamMember);
    v("_softCurrencyData", _softCurrencyData);
    v("_noAdsData", _noAdsData);
    v("_allWeaponUnlocked", _allWeaponUnlocked);
    v("_statisticKills", _statisticKills);
    v("_statisticHeadShot", _statisticHeadShot);
    v("_avatars", _avatars);
  }

 private:
  std::vector<RegionData*> _regions;
  WeaponData* _defaultWeapon = nullptr;
  WeaponData* _secondaryWeapon = nullptr;
  TeamData* _defaultTeamMember = nullptr;
  OVFramework::Framework::Data::CurrencyItemData* _softCurrencyData = nullptr;
  OVFramework::Framework::Data::NoAdsItemData* _noAdsData = nullptr;
  OVFramework::Framework::Data::ItemData* _allWeaponUnlocked = nullptr;
  OVFramework::Framework::Statistic::StatisticItemData* _statisticKills = nullptr;
  OVFramework::Framework::Statistic::StatisticItemData* _statisticHeadShot = nullptr;
  std::vector<engine::Sprite*> _avatars;

  std::unique_ptr<PlayerProfile> _profile;
  // Held by pointer because a RegionList can be neither copied nor moved: the callbacks it gives
  // to the regions capture its address.
  std::unique_ptr<RegionList> _regionList;
  OVFramework::Core::DateTime _creationDateTime;
  // Null means that nothing was selected. SelectedWeapon() hides this by returning the default, so
  // only this field tells the two cases apart.
  WeaponData* _selectedWeapon = nullptr;
  TeamData* _selectedTeam = nullptr;
  WeaponData* _tryingWeapon = nullptr;  // lent for one level; never saved
  engine::Subscription currencySubscription;
};

// SaveRead looks values up by the tag's name, so after renaming an entry a save written with the
// old name reads as if the key were absent.
template <>
struct engine::EnumNames<ProfileData::SaveTag> {
  static constexpr std::string_view names[] = {"Region",        "SoftCurrency",       "SelectedWeapon",
                                               "HeadshotCount", "CreationDateTime",   "EnemyKilled",
                                               "PlayerProfile", "Statistic_Headshot", "Statistic_Kill",
                                               "NoAds",         "AllWeaponUnlocked",  "SelectedTeam"};
};
