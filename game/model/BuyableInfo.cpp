/*
 * Stores a delivery time as int seconds: 1.9 s becomes 1, and oversized spans saturate.
 */
#include "game/model/BuyableInfo.h"

#include "game/model/ModelMath.h"

namespace OVFramework::Framework::Store {

void BuyableInfo::SetDeliveryTime(Core::TimeSpan value) {
  _deliveryTime = SaturateToInt(value.Ticks() / Core::TimeSpan::TicksPerSecond);
}

}  // namespace OVFramework::Framework::Store
