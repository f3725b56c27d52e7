/*
 * Checks that a pack's rows fit and adds them to their items' amounts, passing over rows without
 * an item in both steps.
 */
#include "game/model/StoreItemPackData.h"

#include <cstdint>

#include "game/model/ModelApp.h"
#include "game/model/ModelMath.h"

namespace OVFramework::Framework::Store {

std::string StoreItemPackData::Title() const { return ModelApp::Localize(_title); }

bool StoreItemPackData::CanBuyApply(int quantity) const {
  // The price is charged `quantity` times, so every row must fit that many times.
  std::int64_t times = quantity < 1 ? 1 : quantity;
  for (const auto& row : _items) {
    if (!row.Item()) continue;
    // A row of 5 bought 3 times asks for room for 15; with partial apply it asks for 1.
    int wanted = _allowParialApply ? 1 : SaturateToInt(static_cast<std::int64_t>(row.Amount()) * times);
    if (!row.Item()->CanAdd(wanted)) return false;
  }
  return true;
}

// A quantity below 1 adds nothing but still raises the event.
void StoreItemPackData::Open(int quantity) {
  for (int i = 0; i < quantity; ++i)
    for (const auto& row : _items)
      if (row.Item()) row.Item()->SetAmount(SaturatingAdd(row.Item()->Amount(), row.Amount()));
  buyApplyChanged();
}

}  // namespace OVFramework::Framework::Store
