/*
 * Decides whether a purchase can go ahead, charges soft currency for it and hands over the goods.
 * Buy asks CanBuy first and, on a failure, only reports the result. Otherwise it takes the cost
 * from the user's balance and passes on to CompleteBuy, which applies the buyable, raises
 * OnItemBought, calls back and saves the game.
 */
#include "game/model/Store.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "game/model/ModelApp.h"
#include "game/model/ModelMath.h"
#include "game/model/ProfileData.h"

namespace OVFramework::Framework::Store {

namespace {

// Negative prices count as absent: a record that says "-1" must not sell for nothing.
std::optional<std::int64_t> ValidPrice(std::optional<int> price) {
  if (!price || *price < 0) return std::nullopt;
  return *price;
}

// Without a user the balance counts as 0, so only a soft price of 0 passes.
std::int64_t SoftBalance() {
  auto* user = ModelApp::User();
  return user ? user->SoftCurrency() : 0;
}

}  // namespace

BuyResult Store::CanBuy(IBuyable* buyable, Currency currency, int quantity) const {
  if (!buyable || quantity < 1 || !buyable->CanBuyApply(quantity)) return BuyResult::FailedCantBuyApply;
  switch (currency) {
    case Currency::Hard: {
      auto price = ValidPrice(buyable->HardCurrencyCost());
      if (!price) return BuyResult::FailedCurrencyNotAvailable;
      constexpr std::int64_t hardBalance = 0;  // only game currency exists
      // With a balance of 0 only a price of 0 gets through; a price of 5 gives
      // FailedNotEnoughCurrency.
      if (*price * quantity > hardBalance) return BuyResult::FailedNotEnoughCurrency;
      return BuyResult::Succeeded;
    }
    case Currency::Soft: {
      auto price = ValidPrice(buyable->SoftCurrencyCost());
      if (!price) return BuyResult::FailedCurrencyNotAvailable;
      // The product is 64-bit, so 2,000,000,000 times 3 compares as 6,000,000,000 instead of
      // overflowing an int.
      if (*price * quantity > SoftBalance()) return BuyResult::FailedNotEnoughCurrency;
      if (buyable->DeliveryTime() != Core::TimeSpan::Zero()) return BuyResult::SucceededDeliveryPending;
      return BuyResult::Succeeded;
    }
    case Currency::Free:
      return BuyResult::Succeeded;
  }
  return BuyResult::FailedCurrencyNotAvailable;
}

void Store::Buy(IBuyable* buyable, Currency currency, int quantity, const Callback& callback) {
  BuyResult result = CanBuy(buyable, currency, quantity);
  if (!IsSuccess(result)) {
    if (callback) callback(result);
    return;
  }
  switch (currency) {
    case Currency::Soft: {
      auto* user = ModelApp::User();
      std::int64_t cost = *ValidPrice(buyable->SoftCurrencyCost()) * quantity;
      // Charged before CompleteBuy because a buyable may save within BuyApply, as
      // TalentBuyableInfo does, and that save must already hold the reduced balance.
      if (user) user->SetSoftCurrency(SaturateToInt(SoftBalance() - cost));
      break;
    }
    case Currency::Hard:
      engine::Log::Error("Don't impl. buy method for Currency.Hard");
      break;
    case Currency::Free:
      break;
  }
  CompleteBuy(buyable, quantity, currency, result, callback);
}

void Store::CompleteBuy(IBuyable* buyable, int quantity, Currency currency, BuyResult result,
                        const Callback& callback) {
  if (IsSuccess(result) && buyable) {
    buyable->BuyApply(quantity);
    OnItemBought(buyable, quantity, currency);
  }
  // Called before the save, so changes the callback makes to saved state are stored too.
  if (callback) callback(result);
  ModelApp::SaveGame();
}

}  // namespace OVFramework::Framework::Store
