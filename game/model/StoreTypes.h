#pragma once
// Payment kinds, purchase results and the buy panel's option flags.
#include <string_view>

namespace OVFramework::Framework::Store {

enum class Currency { Soft = 1, Hard = 2, Free = 3 };

// Callers treat any value above 0 as success.
enum class BuyResult {
  Succeeded = 1,
  SucceededDeliveryPending = 2,
  FailedNotEnoughCurrency = -3,
  FailedCurrencyNotAvailable = -4,
  FailedCantBuyApply = -5,
  FailedWaitingDelivery = -6
};

inline bool IsSuccess(BuyResult result) { return static_cast<int>(result) > 0; }

// Flags of the choices a buy panel offers.
enum class BuyOption { None = 0, Soft = 2, Hard = 4, Instant = 8, Delivery = 16, All = 31 };

inline BuyOption operator|(BuyOption a, BuyOption b) {
  return static_cast<BuyOption>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(BuyOption value, BuyOption flag) {
  return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

}  // namespace OVFramework::Framework::Store
