#pragma once
// Purchases for game currency: checks, charges, applies and announces them.
#include <functional>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "game/model/IBuyable.h"
#include "game/model/StoreTypes.h"

namespace OVFramework::Framework::Store {

class Store : public engine::Behaviour {
 public:
  using Callback = std::function<void(BuyResult)>;

  // The checks in order: the buyable and the quantity, then the price in the chosen currency.
  BuyResult CanBuy(IBuyable* buyable, Currency currency, int quantity) const;
  void Buy(IBuyable* buyable, Currency currency, int quantity, const Callback& callback);
  void CompleteBuy(IBuyable* buyable, int quantity, Currency currency, BuyResult result,
                   const Callback& callback);

  engine::Event<IBuyable*, int, Currency> OnItemBought;  // (buyable, quantity, currency)

  template <class V>
  void Fields(V&) {}
};

}  // namespace OVFramework::Framework::Store
