#pragma once
// Holds the talents and the upgrade price. A paid upgrade raises one talent drawn by drop rate at the
// moment of purchase; the talents screen's roulette then only reveals that talent (PickRandomTalent
// answers it, and UpgradedTalent of it applies nothing more), so a purchase is never lost between the
// payment and the end of the animation.
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Random.h"
#include "engine/scene/Behaviour.h"
#include "game/core/ISaveable.h"
#include "game/model/StatisticItemData.h"
#include "game/model/TalentBuyableInfo.h"
#include "game/model/TalentData.h"

class TalenetManager : public engine::Behaviour, public OVFramework::Core::ISaveable {
 public:
  enum class SaveTag { AllTalents = 0, TalentScore = 1, UpgradedTimes = 2, UnlockedNotified = 3 };

  const std::vector<TalentData*>& AllTalents() const { return _allTalents; }
  int TalentScore() const { return _talentScore; }
  void SetTalentScore(int value);
  int UpgradedTimes() const { return _storeItemPack.UpgradedTimes(); }
  bool IsMaxed() const;
  int UnlockLevel() const { return _unlockLevel; }
  bool Unlocked() const;
  bool UnlockedNotified() const { return _unlockedNotified; }
  void SetUnlockedNotified(bool value) { _unlockedNotified = value; }
  bool CanUpgrade() const;
  TalentBuyableInfo* StoreItemPack() { return &_storeItemPack; }

  // A talent below its maximum, drawn with probability drop rate / total; null when all are at their
  // maximum. While a bought upgrade waits to be revealed, that talent.
  TalentData* PickRandomTalent();
  TalentData* GetTalent(TalentType type) const;
  // Upgrades the talent, unless it is the bought upgrade being revealed (already applied).
  void UpgradedTalent(TalentData* talent);
  // The talent the last purchase raised, until UpgradedTalent reveals it; null otherwise.
  TalentData* PendingReveal() const { return pendingReveal; }

  // The draws use this generator (tests); null: the shared one.
  void SetRandom(engine::Random* random) { rng = random; }

  std::unique_ptr<OVFramework::Core::SaveValue> Save(OVFramework::Core::SaveDocument& document) override;
  void Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument& document) override;

  void Awake() override;
  void OnDestroy() override { subscriptions.Clear(); }

  engine::Event<> TalentLevelChanged;

  template <class V>
  void Fields(V& v) {
    v("_allTalents", _allTalents);
    v("_storeItemPack", _storeItemPack);
    v("_unlockLevel", _unlockLevel);
    v("_statistic", _statistic);
  }

 private:
  friend class TalentBuyableInfo;
  // The purchase: draws and upgrades a talent at once.
  void ApplyBoughtUpgrade();
  TalentData* Draw();
  int RandomBelow(int bound);

  std::vector<TalentData*> _allTalents;
  TalentBuyableInfo _storeItemPack;
  int _unlockLevel = 3;
  OVFramework::Framework::Statistic::StatisticItemData* _statistic = nullptr;
  int _talentScore = 0;
  bool _unlockedNotified = false;
  TalentData* pendingReveal = nullptr;
  engine::Random* rng = nullptr;
  engine::SubscriptionSet subscriptions;
};

template <>
struct engine::EnumNames<TalenetManager::SaveTag> {
  static constexpr std::string_view names[] = {"AllTalents", "TalentScore", "UpgradedTimes",
                                               "UnlockedNotified"};
};
