#pragma once
// Anything that can be bought with game currency.
#include <optional>

#include "engine/base/Event.h"
#include "game/core/TimeSpan.h"

namespace OVFramework::Framework::Store {

class IBuyable {
 public:
  virtual ~IBuyable() = default;
  virtual engine::Event<>& BuyApplyChanged() = 0;
  // Absent: not for sale in that currency.
  virtual std::optional<int> SoftCurrencyCost() const = 0;
  virtual std::optional<int> HardCurrencyCost() const = 0;
  virtual Core::TimeSpan DeliveryTime() const = 0;
  virtual void BuyApply(int quantity) = 0;
  virtual bool CanBuyApply(int quantity) const = 0;
};

}  // namespace OVFramework::Framework::Store
