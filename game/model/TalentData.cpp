/*
 * Keeps a talent's level and derives its score and multiplier from it through polynomials. Upgrade
 * and Load store a level and then call CalcSpecificStat, whereas SetCurrentLevel changes the level
 * alone, so its callers must recompute the multiplier themselves.
 */
#include "game/model/TalentData.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "game/model/ModelApp.h"
#include "game/model/ModelMath.h"
#include "game/model/SaveRead.h"

using OVFramework::Framework::ModelApp;
using OVFramework::Framework::SaveRead;
using OVFramework::Framework::TruncateToInt;

std::string TalentData::Title() const { return ModelApp::Localize(_titleKey); }
std::string TalentData::Description() const { return ModelApp::Localize(_descriptionKey); }
std::string TalentData::PropertyName() const { return ModelApp::Localize(_propertyNameKey); }

void TalentData::SetCurrentLevel(int value) {
  if (value == _currentLevel) return;
  int old = _currentLevel;
  _currentLevel = value;
  TalentLevelChanged(old, value);
}

int TalentData::CurrentScore() const {
  if (_currentLevel <= 0) return 0;
  return GetLevelScore(_currentLevel);
}

int TalentData::GetLevelScore(int level) const {
  return TruncateToInt(CalcStat(static_cast<float>(level), _scoreCoefficients));
}

// The coefficient at index i multiplies x to the power i: 1, 0.5 and 0.25 at x = 2 give 1 + 1 + 1
// = 3. An empty list gives 0.
float TalentData::CalcStat(float x, const std::vector<float>& coefficients) {
  float sum = 0;
  float power = 1;
  for (float c : coefficients) {
    sum += c * power;
    power *= x;
  }
  return sum;
}

void TalentData::CalcSpecificStat(int level) {
  _currentScore = GetLevelScore(level);
  multiplier = CalcStat(static_cast<float>(level), OwnCoefficients());
}

// Sets no upper limit itself; the manager's Draw leaves out talents already at their maximum.
void TalentData::Upgrade() {
  int old = _currentLevel;
  int next = OVFramework::Framework::SaturatingAdd(old, 1);
  _currentLevel = next;
  CalcSpecificStat(next);
  TalentLevelChanged(old, next);
}

std::string TalentData::GetLevelVal(int level) const {
  // A level of 0 shows 0, not the polynomial's constant term.
  float value = level > 0 ? CalcStat(static_cast<float>(level), OwnCoefficients()) : 0.0f;
  return engine::Format(ModelApp::Localize(_strValFormat), value);
}

std::unique_ptr<OVFramework::Core::SaveValue> TalentData::Save(OVFramework::Core::SaveDocument&) {
  auto object = std::make_unique<OVFramework::Core::SaveObject>();
  object->Set(SaveTag::CurrentLevel, _currentLevel);
  return object;
}

// An unreadable value or level leaves the talent as it was. With a maximum of 10, a saved 15 loads
// as 10 and -2 as 0. A negative maximum is taken as 0, because std::clamp requires its upper bound
// not to be below the lower.
void TalentData::Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument&) {
  auto* object = dynamic_cast<const OVFramework::Core::SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "Talent " + _uniqueId);
    return;
  }
  auto level = SaveRead::Int(*object, SaveTag::CurrentLevel, "Talent " + _uniqueId);
  if (!level) return;
  // Stored without an event; a level beyond the talent's range would give an absurd multiplier.
  _currentLevel = std::clamp(*level, 0, std::max(0, _maxLevel));
  if (_currentLevel > 0) CalcSpecificStat(_currentLevel);
}
