/*
 * Prices talent upgrades, draws the talent that each purchase raises and keeps the total score and
 * the save data. A purchase arrives at TalentBuyableInfo::BuyApply, which raises the count behind
 * the next price and has the owning manager draw and upgrade a talent. That talent's level event
 * then makes the manager sum the score again. Awake has to run before any purchase, since it sets
 * the owner and the subscriptions this path depends on.
 */
#include "game/model/TalenetManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Log.h"
#include "game/core/SaveArray.h"
#include "game/model/ModelApp.h"
#include "game/model/ModelMath.h"
#include "game/model/SaveRead.h"
#include "game/model/Store.h"

using OVFramework::Framework::ModelApp;
using OVFramework::Framework::SaveRead;
namespace StoreNs = OVFramework::Framework::Store;

// With a base of 100, increments 10, 20, 30 and 5 upgrades bought, one whole cycle adds 60 and the
// remaining two steps add 10 and 20, giving 190. A count of 0 or less is free.
int TalentBuyableInfo::CostAt(int upgradedTimes) const {
  if (upgradedTimes <= 0) return 0;
  std::int64_t cost = _baseCost;
  if (!_costAddPerUpgraded.empty()) {
    // Whole cycles of the increments, then the rest, so a huge count costs no time.
    std::int64_t cycle = 0;
    for (int add : _costAddPerUpgraded) cycle += add;
    std::int64_t length = static_cast<std::int64_t>(_costAddPerUpgraded.size());
    cost += cycle * (upgradedTimes / length);
    for (std::int64_t i = 0; i < upgradedTimes % length; ++i)
      cost += _costAddPerUpgraded[static_cast<std::size_t>(i)];
  }
  return OVFramework::Framework::SaturateToInt(cost);
}

// The save comes last, so it holds both the new count and the drawn talent's new level.
void TalentBuyableInfo::BuyApply(int) {
  _upgradedTimes = OVFramework::Framework::SaturatingAdd(_upgradedTimes, 1);
  if (owner) owner->ApplyBoughtUpgrade();
  ModelApp::SaveGame();
}

bool TalentBuyableInfo::CanBuyApply(int) const { return !owner || !owner->IsMaxed(); }

void TalenetManager::Awake() {
  _storeItemPack.SetOwner(this);
  // Clearing first keeps a second Awake from subscribing twice to the same talent.
  subscriptions.Clear();
  for (auto* talent : _allTalents) {
    if (!talent) continue;
    // The total is summed afresh from all talents, so it can't drift. It is stored before the
    // manager's own event goes out, so listeners read the new score.
    subscriptions += talent->TalentLevelChanged.Subscribe([this](int, int) {
      int score = 0;
      for (auto* t : _allTalents)
        if (t) score = OVFramework::Framework::SaturatingAdd(score, t->CurrentScore());
      SetTalentScore(score);
      TalentLevelChanged();
    });
  }
}

void TalenetManager::SetTalentScore(int value) {
  if (value == _talentScore) return;
  _talentScore = value;
  if (_statistic) _statistic->SetAmount(value);
}

// An empty list counts as maxed, which makes CanUpgrade false and purchases refused.
bool TalenetManager::IsMaxed() const {
  for (auto* talent : _allTalents)
    if (talent && !talent->IsMax()) return false;
  return true;
}

bool TalenetManager::Unlocked() const { return ModelApp::CurrentLevel() >= _unlockLevel; }

bool TalenetManager::CanUpgrade() const {
  if (!Unlocked() || IsMaxed()) return false;
  auto* store = ModelApp::GetStore();
  if (!store) return false;
  // CanBuy takes a non-const pointer, while this method is const.
  auto* price = const_cast<TalentBuyableInfo*>(&_storeItemPack);
  return StoreNs::IsSuccess(store->CanBuy(price, StoreNs::Currency::Soft, 1));
}

int TalenetManager::RandomBelow(int bound) {
  if (bound <= 0) return 0;
  return rng ? rng->RangeInt(0, bound) : engine::Random::Range(0, bound);
}

TalentData* TalenetManager::Draw() {
  std::vector<TalentData*> candidates;
  for (auto* talent : _allTalents)
    if (talent && !talent->IsMax()) candidates.push_back(talent);
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TalentData* a, const TalentData* b) { return a->DropRate() < b->DropRate(); });
  int acc = 0;
  TalentData* pick = nullptr;
  // One pass that replaces the pick in proportion to weight. With rates 1 and 3, the first is
  // taken at once, then a draw from 0 to 3 replaces it on 1, 2 or 3, so the second wins 3 times in
  // 4. A rate of 0 or less can't displace a candidate with a positive rate, yet if no rate is
  // positive the last in sorted order is still picked.
  for (auto* candidate : candidates) {
    int next = OVFramework::Framework::SaturatingAdd(acc, std::max(0, candidate->DropRate()));
    if (RandomBelow(next) >= acc) pick = candidate;
    acc = next;
  }
  return pick;
}

TalentData* TalenetManager::PickRandomTalent() {
  if (pendingReveal) return pendingReveal;
  return Draw();
}

void TalenetManager::ApplyBoughtUpgrade() {
  TalentData* pick = Draw();
  // Set before Upgrade, so listeners to the level event already find the talent in PendingReveal.
  pendingReveal = pick;
  if (pick) pick->Upgrade();
}

TalentData* TalenetManager::GetTalent(TalentType type) const {
  for (auto* talent : _allTalents)
    if (talent && talent->GetTalentType() == type) return talent;
  return nullptr;
}

void TalenetManager::UpgradedTalent(TalentData* talent) {
  if (!talent) return;
  // The pending mark is used up here, so a second call with the same talent does raise its level.
  if (talent == pendingReveal) {
    pendingReveal = nullptr;
    return;
  }
  talent->Upgrade();
}

std::unique_ptr<OVFramework::Core::SaveValue> TalenetManager::Save(
    OVFramework::Core::SaveDocument& document) {
  auto object = std::make_unique<OVFramework::Core::SaveObject>();
  object->Set(SaveTag::TalentScore, _talentScore);
  auto array = std::make_unique<OVFramework::Core::SaveArray>();
  // Rows carry no talent id here and Load matches them by position among the non-null talents, so
  // reordering the list would give saved levels to the wrong talents.
  for (auto* talent : _allTalents)
    if (talent) array->Add(talent->Save(document));
  object->Set(SaveTag::AllTalents, std::move(array));
  object->Set(SaveTag::UpgradedTimes, _storeItemPack.UpgradedTimes());
  object->Set(SaveTag::UnlockedNotified, _unlockedNotified);
  return object;
}

void TalenetManager::Load(const OVFramework::Core::SaveValue* value,
                          OVFramework::Core::SaveDocument& document) {
  auto* object = dynamic_cast<const OVFramework::Core::SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "Talents");
    return;
  }
  // Without a usable talent list the other keys still load: the upgrade count sets the price.
  if (auto* array = SaveRead::Array(*object, SaveTag::AllTalents, "Talents")) {
    std::vector<TalentData*> talents;
    for (auto* talent : _allTalents)
      if (talent) talents.push_back(talent);
    // Surplus rows are ignored, and talents beyond the saved rows keep their level.
    for (int i = 0; i < array->Count() && i < static_cast<int>(talents.size()); ++i)
      talents[static_cast<std::size_t>(i)]->Load((*array)[i], document);
  } else if (!object->Has(SaveTag::AllTalents)) {
    engine::Log::Warning("Save: Talents has no AllTalents; talent levels kept");
  }
  // Read from the save because loading a talent raises no level event, so nothing would sum the
  // score.
  SetTalentScore(SaveRead::Int(*object, SaveTag::TalentScore, "Talents").value_or(0));
  _storeItemPack.SetUpgradedTimes(
      std::max(0, SaveRead::Int(*object, SaveTag::UpgradedTimes, "Talents").value_or(0)));
  if (auto notified = SaveRead::Bool(*object, SaveTag::UnlockedNotified, "Talents"))
    _unlockedNotified = *notified;
}
