#pragma once
// A price record inside a buyable asset. A negative cost means there is no price in that currency.
#include <optional>

#include "game/core/TimeSpan.h"

namespace OVFramework::Framework::Store {

class BuyableInfo {
 public:
  std::optional<int> SoftCurrencyCost() const { return Price(_softCurrencyCost); }
  std::optional<int> HardCurrencyCost() const { return Price(_hardCurrencyCost); }
  std::optional<int> SkipDeliveryCost() const { return Price(_skipDeliveryCost); }
  Core::TimeSpan DeliveryTime() const { return Core::TimeSpan::FromSeconds(_deliveryTime); }
  // Keeps the span's whole seconds.
  void SetDeliveryTime(Core::TimeSpan value);
  void SetSoftCurrencyCost(int value) { _softCurrencyCost = value; }
  void SetHardCurrencyCost(int value) { _hardCurrencyCost = value; }
  BuyableInfo Clone() const { return *this; }

  template <class V>
  void Fields(V& v) {
    v("_softCurrencyCost", _softCurrencyCost);
    v("_hardCurrencyCost", _hardCurrencyCost);
    v("_deliveryTime", _deliveryTime);
    v("_skipDeliveryCost", _skipDeliveryCost);
  }

 private:
  static std::optional<int> Price(int value) {
    if (value < 0) return std::nullopt;
    return value;
  }

  int _softCurrencyCost = -1;
  int _hardCurrencyCost = -1;
  int _deliveryTime = 0;  // seconds
  int _skipDeliveryCost = -1;
};

}  // namespace OVFramework::Framework::Store
