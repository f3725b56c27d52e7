#pragma once
// An unowned weapon lent for one level for watching a rewarded video, offered after a growing number
// of level loads. Its state starts afresh at every start of the application.
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveTag.h"
#include "game/model/IOffer.h"

class WeaponData;

namespace OVFramework::Framework::Store::Offer {

struct WeaponTryConfig {
  bool Enabled = true;
  int LevelNumberToStartCount = 0;
  std::vector<int> MaxPlayCounts;
  static const WeaponTryConfig Default;
};

class WeaponTry : public IOffer, public Core::ISaveable {
 public:
  enum class SaveTag { PlayCount = 0, CanShowOffer = 1, CurrentMaxPlayCount = 2, LastGivenItem = 3 };

  // The flag is set and some weapon of the inventory can be tried.
  bool CanShowOffer() const override;
  int PlayCount() const { return _playCount; }
  int CurrentPlayCountIndex() const { return _currentMaxPlayCountIndex; }
  int MaxPlayCount() const { return LadderValue(Config().MaxPlayCounts, _currentMaxPlayCountIndex); }
  // An unowned non-pistol weapon other than the one given last, drawn anew on every call.
  WeaponData* CurrentWeapon();
  void Showed();
  const WeaponTryConfig& Config() const { return WeaponTryConfig::Default; }

  void Init() override;
  void Deinit() override { levelLoaded.Reset(); }
  void OnStartSession() override {}
  void OnEndSession() override {}
  void OnLevelLoaded();

  // Written as an empty object and never read back.
  std::unique_ptr<Core::SaveValue> Save(Core::SaveDocument& document) override;
  void Load(const Core::SaveValue*, Core::SaveDocument&) override {}

 private:
  int _playCount = 0;
  int _currentMaxPlayCountIndex = 0;
  bool _canShowOffer = false;
  WeaponData* _lastGivenItem = nullptr;
  engine::Subscription levelLoaded;
};

}  // namespace OVFramework::Framework::Store::Offer

template <>
struct engine::EnumNames<OVFramework::Framework::Store::Offer::WeaponTry::SaveTag> {
  static constexpr std::string_view names[] = {"PlayCount", "CanShowOffer", "CurrentMaxPlayCount",
                                               "LastGivenItem"};
};
