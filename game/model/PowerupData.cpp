/*
 * Gives a powerup its price, pack size, free units and use. The store-facing methods get their
 * figures from the pack asset that Resolve looks up by name and caches; without a pack, costs are
 * empty and the count is 0. Purchases, free units and use all go through the item's amount.
 */
#include "game/model/PowerupData.h"

#include <cstdint>
#include <typeinfo>

#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/model/ModelMath.h"

namespace OVFramework::Framework::Powerup {

Store::StoreItemPackData* PowerupData::Resolve(const std::string& name,
                                               Store::StoreItemPackData*& cache) const {
  if (cache || name.empty()) return cache;
  auto* world = engine::World::Current();
  // Without a current world nothing is cached, so a later call tries again.
  if (!world) return nullptr;
  std::string_view path = name;
  if (path.front() == '@') path.remove_prefix(1);
  cache = world->Assets().Load<Store::StoreItemPackData>(path);
  return cache;
}

Store::StoreItemPackData* PowerupData::StoreData() const { return Resolve(_storeData, storeCache); }
Store::StoreItemPackData* PowerupData::Free() const { return Resolve(_freeData, freeCache); }
Store::StoreItemPackData* PowerupData::VideoBonus() const { return Resolve(_videoBonusData, videoCache); }

int PowerupData::Count() const {
  auto* pack = StoreData();
  if (!pack) return 0;
  std::int64_t count = 0;
  for (const auto& row : pack->Items()) {
    const auto* item = row.Item();
    // The exact dynamic type is compared, so rows for other powerup kinds, derived ones included,
    // do not count. Matching rows of 3 and 2 units give 5.
    if (item && typeid(*item) == typeid(*this)) count += row.Amount();
  }
  return SaturateToInt(count);
}

std::optional<int> PowerupData::SoftCurrencyCost() const {
  auto* pack = StoreData();
  return pack ? pack->SoftCurrencyCost() : std::nullopt;
}

std::optional<int> PowerupData::HardCurrencyCost() const {
  auto* pack = StoreData();
  return pack ? pack->HardCurrencyCost() : std::nullopt;
}

Core::TimeSpan PowerupData::DeliveryTime() const {
  auto* pack = StoreData();
  return pack ? pack->DeliveryTime() : Core::TimeSpan::Zero();
}

void PowerupData::BuyApply(int quantity) {
  // The product is formed in 64 bits and then limited to int: 100000 packs of 50000 units would
  // overflow an int. CanBuyApply uses the same figure, so check and purchase agree.
  AddAmount(SaturateToInt(static_cast<std::int64_t>(quantity) * Count()));
}

bool PowerupData::CanBuyApply(int quantity) const {
  return CanAdd(SaturateToInt(static_cast<std::int64_t>(quantity) * Count()));
}

void PowerupData::Initialize() {
  // The flag makes repeated calls harmless; LoadFrom calls this on each load.
  if (_initialized) return;
  AddAmount(FreeUnits);
  _initialized = true;
}

void PowerupData::Execute(engine::Behaviour*) {
  // With no units left, nothing is spent and Activated is not raised.
  if (Amount() <= 0) return;
  SetAmount(Amount() - 1);
  Activated();
}

void PowerupData::OnAmountChanged(int oldValue, int newValue) {
  ItemData::OnAmountChanged(oldValue, newValue);
  buyApplyChanged();
}

void PowerupData::LoadFrom(const Core::SaveObject&, Core::SaveDocument&) { Initialize(); }

}  // namespace OVFramework::Framework::Powerup
