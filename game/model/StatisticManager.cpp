/*
 * Sends pending statistics to the backend in batches and fetches leaderboards and ranks. A changed
 * amount sets a dirty flag; Update() watches it and calls Submit() when the network, the interval
 * and any request still out allow it. The reply books the sent amounts on the items and saves the
 * game. Leaderboard snapshots are cached per item and reused while fresh. The manager's request
 * callbacks hold a weak token and do nothing once the manager is gone.
 */
#include "game/model/StatisticManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "game/core/AppDateTime.h"
#include "game/model/ModelApp.h"
#include "game/model/ModelServices.h"
#include "game/model/PlayerProfile.h"
#include "game/model/ProfileData.h"

namespace OVFramework::Framework::Statistic {

namespace {

// Empty when there is no user or no identity; GetStatisticRank() tests for that before comparing
// rows.
std::string OwnPlayerId() {
  auto* user = ModelApp::User();
  return user && user->Profile() ? user->Profile()->Id() : std::string();
}

// One awaiting point: clang 14 crashes splitting this routine (-O2 -g) when each branch awaits.
engine::Routine DelayCall(std::function<void()> callback, float seconds) {
  co_await (seconds <= 0 ? engine::Wait::NextFrame() : engine::Wait::Seconds(seconds));
  callback();
}

}  // namespace

// A pending amount of zero or below does not count, matching the filter in Submit().
bool StatisticManager::AnyPending() const {
  for (auto* item : _statisticItems)
    if (item && item->PendingAmount() > 0) return true;
  return false;
}

void StatisticManager::OnEnable() {
  // Cleared first, so enabling twice does not subscribe twice.
  itemSubscriptions.Clear();
  for (auto* item : _statisticItems)
    if (item) itemSubscriptions += item->AmountChanged.Subscribe([this](int, int) { _dirty = true; });
  // Catches amounts left over from a loaded save or changed while the manager was disabled, for
  // which no event was seen here.
  if (AnyPending()) _dirty = true;
  _paused = false;
}

// A request already out is not cancelled; its reply is still booked.
void StatisticManager::OnDisable() { itemSubscriptions.Clear(); }

void StatisticManager::Update() {
  if (_paused || !_dirty || _connecting) return;
  // On any other connection the dirty flag stays set and the submission waits.
  if (ModelServices::InternetReachability() != NetworkReachability::ReachableViaLocalAreaNetwork) return;
  float now = engine::Time::RealtimeSinceStartup();
  // With an interval of 60 and a last attempt at 100, the next comes after 160. The time is
  // stamped even when Submit() returns early, so a player who is not signed in causes one attempt
  // per interval rather than one per frame.
  if (now > _lastSumbitTime + _sumbitInterval) {
    Submit();
    _lastSumbitTime = now;
  }
}

void StatisticManager::Submit() {
  auto* client = ModelApp::PlayFab();
  if (!client || !client->Authenticated()) return;
  _submittingItems.clear();
  std::vector<PlayFabSDK::PlayFabStatisticInfo> list;
  for (auto* item : _statisticItems) {
    if (!item || item->PendingAmount() <= 0) continue;
    list.push_back({item->StatisticName(), item->PendingAmount(), 0});
    // Remembers the amount as sent, because the item's own pending amount may change before the
    // reply.
    _submittingItems[item] = item->PendingAmount();
  }
  // Set before the call, so that a callback run at once can clear it again.
  _connecting = true;
  std::weak_ptr<int> token = alive;
  client->ClientUpdateStatistic(list, [this, token](bool ok, const std::string& error) {
    if (token.expired()) return;
    if (ok) {
      for (auto& [item, amount] : _submittingItems) item->SubmitSuccess(amount);
      // Amounts that changed while the request was out are still to be sent.
      _dirty = AnyPending();
    } else {
      // The dirty flag is left set, and the pending amounts are untouched, so the same amounts go
      // out again after the interval.
      engine::Log::Error("SubmitStatisticError:{}", error);
    }
    _submittingItems.clear();
    _connecting = false;
    ModelApp::SaveGame();
  });
}

// The callback may run before this method returns when the item is null or there is no client; a
// cached answer comes on the next frame. Success can come with a null snapshot, so callers test
// both. With force the cache is skipped but still refreshed by the reply.
void StatisticManager::GetStatisticRank(StatisticItemData* item, RankCallback callback, bool force) {
  if (!item) {
    if (callback) callback(false, nullptr);
    return;
  }
  if (!force) {
    auto cached = _statisticRankData.find(item);
    if (cached != _statisticRankData.end() && cached->second && cached->second->UpdatedDateTime) {
      auto age = Core::AppDateTime::UtcNow() - *cached->second->UpdatedDateTime;
      if (age < Core::TimeSpan::FromSeconds(_updateInterval)) {
        // The copied shared pointer keeps this snapshot alive even if a newer one replaces it in
        // the cache before the next frame.
        auto snapshot = cached->second;
        StartDelayCall(
            [callback, snapshot] {
              if (callback) callback(true, snapshot);
            },
            0);
        return;
      }
    }
  }
  auto* client = ModelApp::PlayFab();
  if (!client) {
    engine::Log::Error("Get Statistic Error:{}", "NotAuthenticated");
    if (callback) callback(false, nullptr);
    return;
  }
  std::weak_ptr<int> token = alive;
  client->ClientGetStatistic(
      item->StatisticName(),
      [this, token, item, callback](bool ok, const std::string& error,
                                    std::shared_ptr<PlayFabSDK::PlayFabStatistic> snapshot) {
        if (token.expired()) return;
        if (ok && snapshot) {
          _statisticRankData[item] = snapshot;
          std::string own = OwnPlayerId();
          bool found = false;
          for (const auto& row : snapshot->StatisticPlayers)
            if (!own.empty() && row.PlayFabId == own) {
              // The value first: listeners of the rank's change read both.
              item->SetRankValue(row.Value);
              item->SetRank(row.Position);
              found = true;
              break;
            }
          // The player is not among the rows returned, so the item asks for its own row.
          if (!found) item->UpdateRank();
        } else if (!ok) {
          engine::Log::Error("Get Statistic Error:{}", error);
          snapshot = nullptr;
        }
        if (callback) callback(ok, snapshot);
      },
      100, 0);
}

void StatisticManager::UpdatePlayerRank() {
  float now = engine::Time::GameTime();
  // The flag lets the first call through whatever the clock says; after that the interval counts
  // from the last call let through, not from its replies.
  if (rankRefreshed && now < _lastUpdateTime + _updateInterval) return;
  rankRefreshed = true;
  _lastUpdateTime = now;
  auto* client = ModelApp::PlayFab();
  if (!client) return;
  std::weak_ptr<int> token = alive;
  for (auto* item : _statisticItems) {
    if (!item) continue;
    std::string name = item->StatisticName();
    // One request per item, each answered on its own. A failed or empty reply leaves that item's
    // rank unchanged.
    client->ClientGetUserStatisticRank(
        "", name,
        [token, item, name](bool ok, const std::string& error,
                            std::shared_ptr<PlayFabSDK::PlayFabStatistic> result) {
          if (token.expired()) return;
          if (!ok) {
            engine::Log::Error("{}", error);
            return;
          }
          if (result && result->StatisticName == name && !result->StatisticPlayers.empty())
            item->SetRank(result->StatisticPlayers.front().Position);
        },
        1);
  }
}

// The callback is passed by value into the coroutine, which keeps it alive until the wait is over.
void StatisticManager::StartDelayCall(std::function<void()> callback, float seconds) {
  StartRoutine(DelayCall(std::move(callback), seconds));
}

}  // namespace OVFramework::Framework::Statistic
