#pragma once
// A counter shown on a backend leaderboard. Amount changes collect as a pending amount that the
// statistics manager submits; the item also remembers the player's rank and value on the board.
#include <string>

#include "game/model/ItemData.h"

namespace OVFramework::Framework::Statistic {

// Last: the backend keeps the latest amount. Sum: the backend adds up every increment.
enum class StatisticAggregationMethod { Last = 0, Sum = 1 };

class StatisticItemData : public Data::ItemData {
 public:
  enum class SaveTag { PendingAmount = 0, Rank = 1, RankValue = 2 };

  int MaxQuantity() const override { return 2147483647; }
  const std::string& StatisticName() const { return _statisticName; }
  StatisticAggregationMethod Aggregation() const { return _aggregation; }
  int PendingAmount() const { return _pendingAmount; }
  // 1-based; -1 = no rank.
  int Rank() const { return _rank; }
  void SetRank(int value);
  int RankValue() const { return _rankValue; }
  void SetRankValue(int value) { _rankValue = value; }

  // Asks the backend for the player's own row, at most once per update interval of game time.
  void UpdateRank();
  // Books a submission of `sent` that the backend accepted.
  void SubmitSuccess(int sent);

  std::unique_ptr<Core::SaveValue> Save(Core::SaveDocument& document) override;
  void Load(const Core::SaveValue* value, Core::SaveDocument& document) override;

  engine::Event<StatisticItemData*> OnStatisticItemAmountChanged;
  engine::Event<int, int> OnRankChanged;  // (old, new)

  template <class V>
  void Fields(V& v) {
    ItemData::Fields(v);
    v("_statisticName", _statisticName);
    v("_aggregation", _aggregation);
    v("_updateInterval", _updateInterval);
  }

 protected:
  void OnAmountChanged(int oldValue, int newValue) override;

 private:
  std::string _statisticName;
  StatisticAggregationMethod _aggregation = StatisticAggregationMethod::Sum;
  float _updateInterval = 300;  // seconds between rank requests
  int _pendingAmount = 0;
  int _rank = -1;
  int _rankValue = 0;
  float _lastUpdateTime = 0;  // game time of the last rank change; 0 = never
};

}  // namespace OVFramework::Framework::Statistic

template <>
struct engine::EnumNames<OVFramework::Framework::Statistic::StatisticAggregationMethod> {
  static constexpr std::string_view names[] = {"Last", "Sum"};
};
template <>
struct engine::EnumNames<OVFramework::Framework::Statistic::StatisticItemData::SaveTag> {
  static constexpr std::string_view names[] = {"PendingAmount", "Rank", "RankValue"};
};
