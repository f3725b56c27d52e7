#pragma once
// One prize per UTC day once the player has won five levels of the first region. Each week is a list
// of days followed by a weapon day (the first unowned weapon of a list); then the next week, the last
// one repeating. Missing a whole day restarts the current week.
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "game/core/DateTime.h"
#include "game/core/ISaveable.h"
#include "game/model/DailyBonusPrize.h"

class WeaponData;

namespace OVFramework::Framework::Daily {

class DailyBonus : public engine::Behaviour, public Core::ISaveable {
 public:
  enum class SaveTag {
    CurrentDay = 0,
    CurrentWeek = 1,
    NextPrizeDay = 2,
    CanGetPrize = 3,
    UnlockedNotified = 4
  };

  int CurrentDay() const { return _currentDay; }
  // Past the weapon day the next week begins.
  void SetCurrentDay(int value);
  int CurrentWeek() const { return _currentWeek; }
  // Kept in [0, weeks - 1].
  void SetCurrentWeek(int value);
  const Core::DateTime& NextPrizeDate() const { return _nextPrizeDate; }
  const Core::DateTime& NextPrizeExpireDate() const { return _nextPrizeExpireDate; }
  // The expiry follows one day later.
  void SetNextPrizeDate(const Core::DateTime& value);
  bool CanGetPrize() const;
  bool CheckPending() const { return _checkPending; }
  void SetCheckPending(bool value) { _checkPending = value; }
  bool UnlockedNotified() const { return _unlockedNotified; }
  void SetUnlockedNotified(bool value) { _unlockedNotified = value; }
  bool Enabled() const;
  const std::vector<DailyBonusItem>& CurrentBonusSequence();
  // The weapon day's prize: the first listed weapon not owned yet, else the one built last (or none).
  const DailyBonusItem* CurrentWeaponPrize();
  // What the weapon day grants: the weapon prize while its weapon is not owned; once every listed
  // weapon is owned, that weapon's coin price instead (none without a priced weapon or coins).
  const DailyBonusItem* WeaponDayPrize();
  const std::vector<DailyBonusSequence>& Sequences() const { return _sequences; }
  const std::vector<WeaponData*>& WeaponSequences() const { return _weaponSequences; }

  // Resets a broken streak and makes the next prize collectable when its time has come.
  void CheckDailyEntrance();
  // Applies today's prize and schedules the next; null when nothing is collectable (or on a weapon
  // day without a weapon, which still advances the day).
  std::unique_ptr<DailyBonusPrize> CollectBonus();

  std::unique_ptr<Core::SaveValue> Save(Core::SaveDocument& document) override;
  void Load(const Core::SaveValue* value, Core::SaveDocument& document) override;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override { menuLoaded.Reset(); }

  engine::Event<> WillGivePrize;
  engine::Event<> CollectedBonus;

  template <class V>
  void Fields(V& v) {
    v("_sequences", _sequences);
    v("_weaponSequences", _weaponSequences);
  }

 private:
  static Core::DateTime CurrentDateTimeDay();
  int WeekCount() const { return static_cast<int>(_sequences.size()); }

  std::vector<DailyBonusSequence> _sequences;
  std::vector<WeaponData*> _weaponSequences;
  int _currentDay = 0;
  int _currentWeek = 0;
  Core::DateTime _nextPrizeDate = Core::DateTime(0, Core::DateTimeKind::Utc);
  Core::DateTime _nextPrizeExpireDate = Core::DateTime(0, Core::DateTimeKind::Utc);
  bool _canGetPrize = true;
  bool _checkPending = false;
  bool _unlockedNotified = false;
  std::optional<DailyBonusItem> _currentWeaponPrize;
  std::optional<DailyBonusItem> coinsInsteadOfWeapon;
  engine::Subscription menuLoaded;
};

}  // namespace OVFramework::Framework::Daily

template <>
struct engine::EnumNames<OVFramework::Framework::Daily::DailyBonus::SaveTag> {
  static constexpr std::string_view names[] = {"CurrentDay", "CurrentWeek", "NextPrizeDay", "CanGetPrize",
                                               "UnlockedNotified"};
};
