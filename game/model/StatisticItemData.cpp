/*
 * Tracks how much of a counter the backend has yet to receive, next to the player's last known
 * standing. Amount changes feed the pending amount, and SubmitSuccess() takes off what was
 * accepted. The rank arrives separately, through UpdateRank() or from the statistics manager.
 * Pending amount, rank and rank value are saved along with the base item's data.
 */
#include "game/model/StatisticItemData.h"

#include "engine/base/Log.h"
#include "engine/scene/Time.h"
#include "game/model/IPlayFabClient.h"
#include "game/model/ModelApp.h"
#include "game/model/ModelMath.h"
#include "game/model/PlayerProfile.h"
#include "game/model/ProfileData.h"
#include "game/model/SaveRead.h"

namespace OVFramework::Framework::Statistic {

// For Sum the difference is added: pending 3 and an amount going from 10 to 14 give 7. For Last
// the new total replaces it. The sum is done in 64 bits so that it can't overflow before it is
// clamped. The pending amount is set before the event, so listeners read the new one.
void StatisticItemData::OnAmountChanged(int oldValue, int newValue) {
  if (_aggregation == StatisticAggregationMethod::Sum)
    _pendingAmount = SaturateToInt(static_cast<std::int64_t>(_pendingAmount) + newValue - oldValue);
  else
    _pendingAmount = newValue;
  OnStatisticItemAmountChanged(this);
  ItemData::OnAmountChanged(oldValue, newValue);
}

void StatisticItemData::SetRank(int value) {
  if (value == _rank) return;
  int old = _rank;
  _rank = value;
  _lastUpdateTime = engine::Time::GameTime();
  OnRankChanged(old, value);
}

// Under Sum, if 5 were sent and 2 more came in meanwhile, pending 7 drops to 2. Under Last, if 10
// was sent and the total is now 12, the 12 stays pending.
void StatisticItemData::SubmitSuccess(int sent) {
  if (_aggregation == StatisticAggregationMethod::Sum) {
    _rankValue = SaturatingAdd(_rankValue, sent);
    _pendingAmount = SaturateToInt(static_cast<std::int64_t>(_pendingAmount) - sent);
  } else {
    _rankValue = sent;
    // The pending amount of a Last statistic is the latest total: a change during the request left a
    // new total that still has to go.
    if (_pendingAmount == sent) _pendingAmount = 0;
  }
}

void StatisticItemData::UpdateRank() {
  if (_lastUpdateTime != 0 && engine::Time::GameTime() < _lastUpdateTime + _updateInterval) return;
  auto* client = ModelApp::PlayFab();
  if (!client) return;
  // Copied into the callback so that the reply can be checked against the name that was asked for.
  std::string name = _statisticName;
  client->ClientGetUserStatisticRank(
      "", name,
      [this, name](bool ok, const std::string& error, std::shared_ptr<PlayFabSDK::PlayFabStatistic> result) {
        if (!ok) {
          engine::Log::Error("{}", error);
          return;
        }
        if (!result || result->StatisticName != name || result->StatisticPlayers.empty()) return;
        auto* user = ModelApp::User();
        std::string own = user && user->Profile() ? user->Profile()->Id() : std::string();
        for (const auto& row : result->StatisticPlayers)
          if (row.PlayFabId == own) {
            // The value first: listeners of the rank's change read both.
            SetRankValue(row.Value);
            SetRank(row.Position);
            return;
          }
        // The reply has rows, but none is the player's, so the old standing is cleared. A failed,
        // empty or mismatched reply returns earlier and leaves it alone.
        SetRankValue(0);
        SetRank(-1);
      },
      1);
}

std::unique_ptr<Core::SaveValue> StatisticItemData::Save(Core::SaveDocument& document) {
  auto value = ItemData::Save(document);
  // The cast is unchecked: it relies on the base class returning a SaveObject, to which these keys
  // are added.
  auto* object = static_cast<Core::SaveObject*>(value.get());
  object->Set(SaveTag::PendingAmount, _pendingAmount);
  object->Set(SaveTag::Rank, _rank);
  object->Set(SaveTag::RankValue, _rankValue);
  return value;
}

void StatisticItemData::Load(const Core::SaveValue* value, Core::SaveDocument& document) {
  ItemData::Load(value, document);
  auto* object = dynamic_cast<const Core::SaveObject*>(value);
  if (!object) return;
  std::string owner = "Statistic " + _uniqueId;
  if (auto pending = SaveRead::Int(*object, SaveTag::PendingAmount, owner)) _pendingAmount = *pending;
  // A missing rank or value resets to "no rank" and 0, whereas a missing pending amount leaves the
  // field as it is.
  _rank = SaveRead::Int(*object, SaveTag::Rank, owner).value_or(-1);
  _rankValue = SaveRead::Int(*object, SaveTag::RankValue, owner).value_or(0);
}

}  // namespace OVFramework::Framework::Statistic
