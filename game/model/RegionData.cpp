/*
 * Moves one region through its levels and reports each step by events, which RegionList listens
 * to. Win() drives the progress through the two level setters, each of which clamps its value.
 * Saving covers the unlocked flag and the current level; the selected level is derived again on
 * loading, and loading raises no events.
 */
#include "game/model/RegionData.h"

#include <algorithm>

#include "game/model/ModelApp.h"
#include "game/model/SaveRead.h"

using OVFramework::Framework::ModelApp;
using OVFramework::Framework::SaveRead;

std::string RegionData::Title() const { return ModelApp::Localize(_titleKey); }

void RegionData::SetCurrentLevel(int value) {
  // Compared before the clamp: a value that clamps back to the old one still reports (old, old).
  if (value == _currentLevel) return;
  int old = _currentLevel;
  _currentLevel = std::clamp(value, 0, LastLevel());
  OnCurrentLevelChanged(old, _currentLevel);
}

// The first read turns -1 into the current level and stores it, which is why this getter is not
// const.
int RegionData::SelecetdLevel() {
  if (_selectedLevel == -1) _selectedLevel = _currentLevel;
  return _selectedLevel;
}

void RegionData::SetSelecetdLevel(int value) {
  if (value == _selectedLevel) return;
  int old = _selectedLevel;
  // A level not yet reached can't be chosen: with current level 3, asking for 7 gives 3. Passing
  // -1 over a set level gives 0 and does not bring back the following state.
  _selectedLevel = std::clamp(value, 0, std::max(0, _currentLevel));
  OnSelectLevelChanged(old, _selectedLevel);
}

void RegionData::Unlock() {
  if (_unlocked) return;
  _unlocked = true;
  OnUnlocked(this);
}

// With current and selected both 3, it reports level 3 completed, moves both to 4, then reports
// the win. With 5 current and 2 selected, only the win is reported. The current level must move
// first, because it is the upper limit for the selection.
void RegionData::Win() {
  int current = _currentLevel;
  if (_selectedLevel == -1) {
    _selectedLevel = current;
  } else if (_selectedLevel != current) {
    OnLevelWin();
    return;
  }
  OnLevelCompleted(current);
  SetCurrentLevel(current + 1);
  SetSelecetdLevel(_currentLevel);
  OnLevelWin();
}

std::unique_ptr<OVFramework::Core::SaveValue> RegionData::Save(OVFramework::Core::SaveDocument&) {
  auto object = std::make_unique<OVFramework::Core::SaveObject>();
  object->Set(SaveTag::Unlocked, _unlocked);
  object->Set(SaveTag::CurrentLevel, _currentLevel);
  return object;
}

void RegionData::Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument&) {
  auto* object = dynamic_cast<const OVFramework::Core::SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "Region " + Name());
    return;
  }
  std::string owner = "Region " + Name();
  if (auto unlocked = SaveRead::Bool(*object, SaveTag::Unlocked, owner)) _unlocked = *unlocked;
  if (auto level = SaveRead::Int(*object, SaveTag::CurrentLevel, owner)) {
    // The map indexes its cells by it, so a value from another catalogue is brought into range.
    _currentLevel = std::clamp(*level, 0, LastLevel());
    _selectedLevel = _currentLevel;
  }
}
