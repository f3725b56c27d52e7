/*
 * Caps the soft currency at 999,999,999, a limit that fits a 32-bit int.
 */
#pragma once
#include "game/model/ItemData.h"

namespace OVFramework::Framework::Data {

// The soft currency.
class CurrencyItemData : public ItemData {
 public:
  static constexpr int MaxCurrency = 999999999;
  int MaxQuantity() const override { return MaxCurrency; }
};

}  // namespace OVFramework::Framework::Data
