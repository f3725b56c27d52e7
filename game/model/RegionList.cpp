/*
 * Puts the regions in a fixed order and ties them together. The constructor gives each region a
 * way to find its number and subscribes to its events, which are passed on with the region
 * attached. A completed level can unlock the following region through the same subscriptions.
 * Saved region states are matched by position, not by name.
 */
#include "game/model/RegionList.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "game/core/SaveArray.h"
#include "game/model/SaveRead.h"

using OVFramework::Framework::SaveRead;

RegionList::RegionList(std::vector<RegionData*> list) {
  for (auto* region : list)
    if (region) regions.push_back(region);
  for (auto* region : regions) {
    // The position is looked up at each call, so the region stores no number of its own. Dropped
    // null entries leave no gap in the numbering.
    region->NumberProvider = [this](const RegionData* r) { return IndexOf(r); };
    subscriptions += region->OnCurrentLevelChanged.Subscribe(
        [this, region](int oldValue, int newValue) { CurrentLevelChanged(region, oldValue, newValue); });
    subscriptions += region->OnLevelWin.Subscribe([this, region] { LevelWin(region); });
    // The event carries a zero-based index. With LevelToUnlockNext() at 5, completing index 4, the
    // fifth level, unlocks the next region. Later levels pass the test too, but Unlock() does
    // nothing the second time.
    subscriptions += region->OnLevelCompleted.Subscribe([this, region](int level) {
      if (level >= region->LevelToUnlockNext() - 1) UnlockNextRegion(region);
    });
    subscriptions += region->OnUnlocked.Subscribe([this](RegionData* r) { RegionUnlocked(r); });
  }
}

RegionList::~RegionList() {
  // The regions are run-long assets; they must not call into a list that is gone.
  for (auto* region : regions) region->NumberProvider = nullptr;
}

// The index starts at 0, so the first region counts as selected until another is chosen.
RegionData* RegionList::Selected() const {
  if (_selectedIndex < 0 || _selectedIndex >= Count()) return nullptr;
  return regions[static_cast<std::size_t>(_selectedIndex)];
}

void RegionList::SetSelected(RegionData* region) {
  if (!region) throw std::invalid_argument("Selected region can't be null !");
  int index = IndexOf(region);
  if (index < 0) throw std::invalid_argument("Region not in region list");
  if (index == _selectedIndex) return;
  // Fetched before the index changes, since Selected() reads that index. Listeners are called with
  // the new selection already in place.
  RegionData* old = Selected();
  _selectedIndex = index;
  SelectedRegionChanged(old, region);
}

// Does nothing for the last region or for one outside the list, whose index is -1.
void RegionList::UnlockNextRegion(RegionData* region) {
  int index = IndexOf(region);
  if (index >= 0 && index < Count() - 1) regions[static_cast<std::size_t>(index + 1)]->Unlock();
}

int RegionList::IndexOf(const RegionData* region) const {
  for (std::size_t i = 0; i < regions.size(); ++i)
    if (regions[i] == region) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<OVFramework::Core::SaveValue> RegionList::Save(OVFramework::Core::SaveDocument& document) {
  auto object = std::make_unique<OVFramework::Core::SaveObject>();
  object->Set(SaveTag::SelectedIndex, _selectedIndex);
  auto array = std::make_unique<OVFramework::Core::SaveArray>();
  // Only the order links an entry to its region. If a region were inserted at the front of the
  // list, it would load the state saved for the former first one.
  for (auto* region : regions) array->Add(region->Save(document));
  object->Set(SaveTag::Regions, std::move(array));
  return object;
}

void RegionList::Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument& document) {
  auto* object = dynamic_cast<const OVFramework::Core::SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "Region list");
    return;
  }
  // Stops at the shorter of the two lists: surplus saved entries are ignored, and regions without
  // an entry keep their present state.
  if (auto* array = SaveRead::Array(*object, SaveTag::Regions, "Region list"))
    for (int i = 0; i < array->Count() && i < Count(); ++i)
      regions[static_cast<std::size_t>(i)]->Load((*array)[i], document);
  if (auto index = SaveRead::Int(*object, SaveTag::SelectedIndex, "Region list")) {
    // A save from another catalogue may name a region that is not there; the level load would find none.
    if (*index >= 0 && *index < Count())
      _selectedIndex = *index;
    else
      engine::Log::Warning("Save: Region list.SelectedIndex {} is outside the list; kept {}", *index,
                           _selectedIndex);
  }
}
