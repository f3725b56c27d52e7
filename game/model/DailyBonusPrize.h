#pragma once
// The days of the daily bonus and a collected day's prize.
#include <vector>

#include "game/model/IBuyable.h"
#include "game/model/PackItem.h"

namespace OVFramework::Framework::Daily {

// The rows of one day.
class DailyBonusItem {
 public:
  DailyBonusItem() = default;
  // One item with amount 1 (the weapon day).
  explicit DailyBonusItem(Data::ItemData* item) : _items{Store::PackItem(item, 1)} {}
  explicit DailyBonusItem(std::vector<Store::PackItem> rows) : _items(std::move(rows)) {}
  const std::vector<Store::PackItem>& Item() const { return _items; }

  template <class V>
  void Fields(V& v) {
    v("_items", _items);
  }

 private:
  std::vector<Store::PackItem> _items;
};

// The days of one week.
class DailyBonusSequence {
 public:
  const std::vector<DailyBonusItem>& Sequence() const { return _items; }

  template <class V>
  void Fields(V& v) {
    v("_items", _items);
  }

 private:
  std::vector<DailyBonusItem> _items;
};

class DailyBonusPrize : public Store::IBuyable {
 public:
  explicit DailyBonusPrize(std::vector<Store::PackItem> items) : _items(std::move(items)) {}
  const std::vector<Store::PackItem>& Items() const { return _items; }

  engine::Event<>& BuyApplyChanged() override { return buyApplyChanged; }
  std::optional<int> SoftCurrencyCost() const override { return 0; }
  std::optional<int> HardCurrencyCost() const override { return 0; }
  Core::TimeSpan DeliveryTime() const override { return Core::TimeSpan::MaxValue(); }
  // Adds every row once, whatever the quantity.
  void BuyApply(int quantity) override;
  bool CanBuyApply(int) const override { return true; }

 private:
  std::vector<Store::PackItem> _items;
  engine::Event<> buyApplyChanged;  // never raised
};

}  // namespace OVFramework::Framework::Daily
