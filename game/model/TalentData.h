#pragma once
// A permanent upgrade raised one level at a time. Its level gives a multiplier m through a polynomial
// in the level, and m changes one kind of value; each level also has a score.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Asset.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveObject.h"
#include "game/model/Params.h"

enum class TalentType {
  MorePower = 0,
  RapidFire = 1,
  RapidReload = 2,
  MoreBullets = 3,
  MoreHealth = 4,
  MoreCoin = 5
};

class TalentData : public engine::DataAsset, public OVFramework::Core::ISaveable {
 public:
  enum class SaveTag { CurrentLevel = 0 };

  const std::string& UniqueId() const { return _uniqueId; }
  std::string Title() const;
  std::string Description() const;
  std::string PropertyName() const;
  const std::string& RawTitle() const { return _titleKey; }
  const std::string& RawDescription() const { return _descriptionKey; }
  int MaxLevel() const { return _maxLevel; }
  int DropRate() const { return _dropRate; }
  engine::Sprite* Icon() const { return _icon; }
  engine::Sprite* Thumbnail() const { return _thumbnail; }

  int CurrentLevel() const { return _currentLevel; }
  // Raises TalentLevelChanged on a real change; does not recompute the multiplier.
  void SetCurrentLevel(int value);
  // The score of the current level (0 while not owned).
  int CurrentScore() const;
  bool IsMax() const { return _currentLevel >= _maxLevel; }
  bool IsNextMax() const { return _currentLevel + 1 >= _maxLevel; }
  bool Owned() const { return _currentLevel > 0; }

  std::unique_ptr<OVFramework::Core::SaveValue> Save(OVFramework::Core::SaveDocument& document) override;
  void Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument& document) override;

  virtual TalentType GetTalentType() const = 0;
  virtual std::string GetTalentDescription() const { return {}; }
  // Changes a weapon's effective parameters (the weapon kinds only).
  virtual void Apply(IParams& parameters) const = 0;
  // x changed by the multiplier when `type` is this talent's type, else x.
  virtual float Apply(TalentType type, float x) const = 0;
  // The value at a level, formatted with the talent's value format.
  virtual std::string GetLevelVal(int level) const;
  std::string GetCurrentLevelVal() const { return GetLevelVal(_currentLevel); }
  int GetLevelScore(int level) const;
  static float CalcStat(float x, const std::vector<float>& coefficients);
  // Stores the level's score and multiplier.
  virtual void CalcSpecificStat(int level);
  // One level up. The multiplier is computed before the event, so listeners see the new one.
  void Upgrade();

  // The multiplier m of the current level (0 until first computed).
  float Multiplier() const { return multiplier; }

  engine::Event<int, int> TalentLevelChanged;  // (old, new)

  template <class V>
  void Fields(V& v) {
    v("_uniqueId", _uniqueId);
    v("_titleKey", _titleKey);
    v("_descriptionKey", _descriptionKey);
    v("_propertyNameKey", _propertyNameKey);
    v("_maxLevel", _maxLevel);
    v("_dropRate", _dropRate);
    v("_icon", _icon);
    v("_thumbnail", _thumbnail);
    v("_scoreCoefficients", _scoreCoefficients);
    v("_strValFormat", _strValFormat);
  }

 protected:
  // The kind's own polynomial of the multiplier.
  virtual const std::vector<float>& OwnCoefficients() const = 0;

  std::string _uniqueId;
  std::string _titleKey;
  std::string _descriptionKey;
  std::string _propertyNameKey;
  int _maxLevel = 1;
  int _dropRate = 1;
  engine::Sprite* _icon = nullptr;
  engine::Sprite* _thumbnail = nullptr;
  std::vector<float> _scoreCoefficients;
  std::string _strValFormat;
  int _currentLevel = 0;  // 0 = not owned
  int _currentScore = 0;
  float multiplier = 0;
};

template <>
struct engine::EnumNames<TalentData::SaveTag> {
  static constexpr std::string_view names[] = {"CurrentLevel"};
};
template <>
struct engine::EnumNames<TalentType> {
  static constexpr std::string_view names[] = {"MorePower",   "RapidFire",  "RapidReload",
                                               "MoreBullets", "MoreHealth", "MoreCoin"};
};
