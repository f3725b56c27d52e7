#pragma once
// One region of the campaign: its scene and a run of levels played in order. Counts the levels won
// (the current level) and the level chosen for play.
#include <functional>
#include <string>
#include <utility>

#include "engine/base/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Asset.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveObject.h"

class RegionData : public engine::DataAsset, public OVFramework::Core::ISaveable {
 public:
  enum class SaveTag { Unlocked = 0, CurrentLevel = 1 };

  std::string Title() const;
  const std::string& RawTitle() const { return _titleKey; }
  const std::string& SceneName() const { return _scene; }
  void SetSceneName(std::string value) { _scene = std::move(value); }
  engine::Sprite* SceneThumbnail() const { return _sceneThumbnail; }
  engine::Sprite* SceneBackground() const { return _sceneBg; }
  int TotalLevel() const { return _totalLevels; }
  int LevelToUnlockNext() const { return _levelToUnlockNext; }
  bool Unlocked() const { return _unlocked; }

  // Levels won; kept in [0, total - 1].
  int CurrentLevel() const { return _currentLevel; }
  void SetCurrentLevel(int value);
  std::string CurrentLevelString() const { return std::to_string(_currentLevel + 1); }
  // The level chosen for play; follows the current level until set.
  int SelecetdLevel();
  void SetSelecetdLevel(int value);
  // Position in the owning list; -1 outside one.
  int Number() const { return NumberProvider ? NumberProvider(this) : -1; }
  std::string NumberString() const { return std::to_string(Number() + 1); }

  void Unlock();
  // A level of this region was won: completes it when it is the current one, else a replay.
  void Win();

  std::unique_ptr<OVFramework::Core::SaveValue> Save(OVFramework::Core::SaveDocument& document) override;
  void Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument& document) override;

  engine::Event<int, int> OnSelectLevelChanged;   // (old, new)
  engine::Event<int, int> OnCurrentLevelChanged;  // (old, new)
  engine::Event<> OnLevelWin;
  engine::Event<int> OnLevelCompleted;  // level index
  engine::Event<RegionData*> OnUnlocked;
  std::function<int(const RegionData*)> NumberProvider;

  template <class V>
  void Fields(V& v) {
    v("_titleKey", _titleKey);
    v("_unlocked", _unlocked);
    v("_scene", _scene);
    v("_sceneThumbnail", _sceneThumbnail);
    v("_sceneBg", _sceneBg);
    v("_totalLevels", _totalLevels);
    v("_levelToUnlockNext", _levelToUnlockNext);
    v("_currentLevel", _currentLevel);
    v("_selectedLevel", _selectedLevel);
  }

 private:
  int LastLevel() const { return _totalLevels > 0 ? _totalLevels - 1 : 0; }

  std::string _titleKey;
  bool _unlocked = false;
  std::string _scene;
  engine::Sprite* _sceneThumbnail = nullptr;
  engine::Sprite* _sceneBg = nullptr;
  int _totalLevels = 40;
  int _levelToUnlockNext = 5;
  int _currentLevel = 0;
  int _selectedLevel = -1;  // -1: follows the current level
};

template <>
struct engine::EnumNames<RegionData::SaveTag> {
  static constexpr std::string_view names[] = {"Unlocked", "CurrentLevel"};
};
