#pragma once
// The price record of a talent upgrade: free the first time, then a base cost plus the increments of
// every upgrade bought so far.
#include <vector>

#include "game/model/IBuyable.h"

class TalenetManager;

class TalentBuyableInfo : public OVFramework::Framework::Store::IBuyable {
 public:
  int UpgradedTimes() const { return _upgradedTimes; }
  void SetUpgradedTimes(int value) { _upgradedTimes = value; }
  // The price with t upgrades bought.
  int CostAt(int upgradedTimes) const;

  engine::Event<>& BuyApplyChanged() override { return buyApplyChanged; }
  std::optional<int> SoftCurrencyCost() const override { return CostAt(_upgradedTimes); }
  // Present, but negative: not for sale in that currency.
  std::optional<int> HardCurrencyCost() const override { return -1; }
  // Not zero, so a soft purchase reports a pending delivery (applied at once all the same).
  OVFramework::Core::TimeSpan DeliveryTime() const override {
    return OVFramework::Core::TimeSpan::MinValue();
  }
  // One more upgrade bought, and applied to a drawn talent at once.
  void BuyApply(int quantity) override;
  // Refused when every talent is at its maximum: nothing would be delivered.
  bool CanBuyApply(int quantity) const override;

  // Set by the owning manager.
  void SetOwner(TalenetManager* manager) { owner = manager; }

  template <class V>
  void Fields(V& v) {
    v("_baseCost", _baseCost);
    v("_costAddPerUpgraded", _costAddPerUpgraded);
  }

 private:
  int _baseCost = 0;
  std::vector<int> _costAddPerUpgraded;
  int _upgradedTimes = 0;
  engine::Event<> buyApplyChanged;  // never raised
  TalenetManager* owner = nullptr;
};
