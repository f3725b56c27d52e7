#pragma once
// The profile's ordered view of the campaign's regions: which one is selected, their events relayed,
// and the next region unlocked when enough levels of one are completed.
#include <vector>

#include "engine/base/Event.h"
#include "game/core/SaveObject.h"
#include "game/model/RegionData.h"

class RegionList {
 public:
  enum class SaveTag { SelectedIndex = 0, Regions = 1 };

  explicit RegionList(std::vector<RegionData*> regions);
  ~RegionList();
  RegionList(const RegionList&) = delete;
  RegionList& operator=(const RegionList&) = delete;

  // Null only for an empty list.
  RegionData* Selected() const;
  // Throws std::invalid_argument for an absent region or one outside the list.
  void SetSelected(RegionData* region);
  int SelectedIndex() const { return _selectedIndex; }
  void UnlockNextRegion(RegionData* region);

  int Count() const { return static_cast<int>(regions.size()); }
  RegionData* operator[](int index) const { return regions.at(static_cast<std::size_t>(index)); }
  int IndexOf(const RegionData* region) const;
  bool Contains(const RegionData* region) const { return IndexOf(region) >= 0; }
  auto begin() const { return regions.begin(); }
  auto end() const { return regions.end(); }

  std::unique_ptr<OVFramework::Core::SaveValue> Save(OVFramework::Core::SaveDocument& document);
  void Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument& document);

  engine::Event<RegionData*, RegionData*> SelectedRegionChanged;  // (old, new)
  engine::Event<RegionData*, int, int> CurrentLevelChanged;       // (region, old, new)
  engine::Event<RegionData*> LevelWin;
  engine::Event<RegionData*> RegionUnlocked;

 private:
  std::vector<RegionData*> regions;
  int _selectedIndex = 0;
  engine::SubscriptionSet subscriptions;
};

template <>
struct engine::EnumNames<RegionList::SaveTag> {
  static constexpr std::string_view names[] = {"SelectedIndex", "Regions"};
};
