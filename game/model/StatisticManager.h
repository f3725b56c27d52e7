#pragma once
// Submits the statistic items' pending amounts to the backend (at most every submit interval of real
// time, only while logged in and over a local-area network) and fetches and caches leaderboards.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "game/model/IPlayFabClient.h"
#include "game/model/StatisticItemData.h"

namespace OVFramework::Framework::Statistic {

class StatisticManager : public engine::Behaviour {
 public:
  using RankCallback = std::function<void(bool ok, std::shared_ptr<PlayFabSDK::PlayFabStatistic> snapshot)>;

  const std::vector<StatisticItemData*>& StatisticItems() const { return _statisticItems; }

  // The item's leaderboard (top 100), from the cache while it is younger than the update interval
  // (answered on the next frame), else from the backend. ok is false when the request failed.
  void GetStatisticRank(StatisticItemData* item, RankCallback callback, bool force = false);
  // Refreshes every item's rank around the player, at most once per update interval of game time.
  void UpdatePlayerRank();
  // Calls back after the given seconds of game time (one frame when 0 or less).
  void StartDelayCall(std::function<void()> callback, float seconds);

  bool Dirty() const { return _dirty; }
  bool Connecting() const { return _connecting; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override { _paused = paused; }
  void OnApplicationQuit() override { _paused = true; }

  template <class V>
  void Fields(V& v) {
    v("_statisticItems", _statisticItems);
    v("_updateInterval", _updateInterval);
    v("_sumbitInterval", _sumbitInterval);
  }

 private:
  void Submit();
  bool AnyPending() const;

  std::vector<StatisticItemData*> _statisticItems;
  float _updateInterval = 300;  // seconds a fetched leaderboard is reused
  float _sumbitInterval = 120;  // seconds of real time between submissions
  bool _dirty = false;
  bool _connecting = false;
  float _lastUpdateTime = 0;
  bool rankRefreshed = false;  // UpdatePlayerRank ran once
  float _lastSumbitTime = 0;
  bool _paused = false;
  std::map<StatisticItemData*, int> _submittingItems;
  std::map<StatisticItemData*, std::shared_ptr<PlayFabSDK::PlayFabStatistic>> _statisticRankData;
  engine::SubscriptionSet itemSubscriptions;
  // Backend callbacks check it, so an answer after this component is gone does nothing.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace OVFramework::Framework::Statistic
