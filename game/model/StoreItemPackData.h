#pragma once
// A buyable bundle of item rows.
#include <string>
#include <vector>

#include "engine/scene/Asset.h"
#include "game/model/BuyableInfo.h"
#include "game/model/IBuyable.h"
#include "game/model/PackItem.h"

namespace OVFramework::Framework::Store {

class StoreItemPackData : public engine::DataAsset, public IBuyable {
 public:
  const std::string& UniqueId() const { return _uniqueId; }
  const std::string& RawTitle() const { return _title; }
  std::string Title() const;
  const BuyableInfo& StoreInfo() const { return _storeInfo; }
  const std::vector<PackItem>& Items() const { return _items; }
  bool AllowPartialApply() const { return _allowParialApply; }

  engine::Event<>& BuyApplyChanged() override { return buyApplyChanged; }
  std::optional<int> SoftCurrencyCost() const override { return _storeInfo.SoftCurrencyCost(); }
  std::optional<int> HardCurrencyCost() const override { return _storeInfo.HardCurrencyCost(); }
  Core::TimeSpan DeliveryTime() const override { return _storeInfo.DeliveryTime(); }
  void BuyApply(int quantity) override { Open(quantity); }
  // Every row fits `quantity` times (or, with partial apply, one more unit).
  bool CanBuyApply(int quantity) const override;

  // Adds every row `quantity` times, then raises BuyApplyChanged once.
  void Open(int quantity);

  // The first row whose item is a T, or null.
  template <class T>
  const PackItem* GetFirstItemOfType() const {
    for (const auto& row : _items)
      if (dynamic_cast<T*>(row.Item())) return &row;
    return nullptr;
  }

  template <class V>
  void Fields(V& v) {
    v("_uniqueId", _uniqueId);
    v("_title", _title);
    v("_allowParialApply", _allowParialApply);
    v("_storeInfo", _storeInfo);
    v("_items", _items);
  }

 private:
  std::string _uniqueId;
  std::string _title;
  bool _allowParialApply = false;
  BuyableInfo _storeInfo;
  std::vector<PackItem> _items;
  engine::Event<> buyApplyChanged;
};

}  // namespace OVFramework::Framework::Store
