/*
 * Grants a prize by adding each row's amount with saturation, skipping rows without an item.
 */
#include "game/model/DailyBonusPrize.h"

#include "game/model/ModelMath.h"

namespace OVFramework::Framework::Daily {

void DailyBonusPrize::BuyApply(int) {
  for (const auto& row : _items)
    if (row.Item()) row.Item()->SetAmount(SaturatingAdd(row.Item()->Amount(), row.Amount()));
}

}  // namespace OVFramework::Framework::Daily
