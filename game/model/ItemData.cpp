/*
 * Keeps an owned amount within its limits, announces changes to it and moves it to and from a save
 * entry. Additions by derived classes go through AddAmount into SetAmount, which clamps, stores
 * and then calls the OnAmountChanged hook that raises the event. Save and Load handle the shared
 * fields first and then hand the same object to SaveTo and LoadFrom, where a derived class adds
 * its own.
 */
#include "game/model/ItemData.h"

#include <algorithm>
#include <cstdint>

#include "game/model/ModelApp.h"
#include "game/model/ModelMath.h"
#include "game/model/SaveRead.h"

namespace OVFramework::Framework::Data {

std::string ItemData::Title() const { return ModelApp::Localize(_title); }
std::string ItemData::Description() const { return ModelApp::Localize(_descriptionKey); }

void ItemData::SetAmount(int value) {
  // The inner max keeps the upper bound at 0 or above, because std::clamp is undefined when the
  // bounds cross. With a maximum of 10, 14 becomes 10 and -3 becomes 0.
  int clamped = std::clamp(value, 0, std::max(0, MaxQuantity()));
  if (clamped == _amount) return;
  int old = _amount;
  _amount = clamped;
  // Runs after the store, so a listener that reads Amount() already sees the new value.
  OnAmountChanged(old, clamped);
}

void ItemData::AddAmount(int count) { SetAmount(SaturatingAdd(_amount, count)); }

bool ItemData::CanAdd(int count) const {
  int exceeded = 0;
  return CanAdd(count, exceeded);
}

bool ItemData::CanAdd(int count, int& exceeded) const {
  // Summed in 64 bits so a large count cannot overflow. With 8 owned, a maximum of 10 and a count
  // of 5, the sum is 13, exceeded is 3 and the result is false.
  std::int64_t sum = static_cast<std::int64_t>(_amount) + count;
  exceeded = SaturateToInt(std::max<std::int64_t>(sum - MaxQuantity(), 0));
  return sum <= MaxQuantity();
}

void ItemData::OnAmountChanged(int oldValue, int newValue) { AmountChanged(oldValue, newValue); }

std::unique_ptr<Core::SaveValue> ItemData::Save(Core::SaveDocument& document) {
  auto object = std::make_unique<Core::SaveObject>();
  object->Set(SaveTag::Amount, _amount);
  object->Set(SaveTag::Initialized, _initialized);
  SaveTo(*object, document);
  return object;
}

void ItemData::Load(const Core::SaveValue* value, Core::SaveDocument& document) {
  auto* object = dynamic_cast<const Core::SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "Item " + _uniqueId);
    return;
  }
  std::string owner = "Item " + _uniqueId;
  // Stored as read: no clamp and no event, so a load is not reported as a change.
  if (auto amount = SaveRead::Int(*object, SaveTag::Amount, owner)) _amount = *amount;
  // As with the amount, a value that cannot be read leaves the current one in place.
  if (auto initialized = SaveRead::Bool(*object, SaveTag::Initialized, owner)) _initialized = *initialized;
  LoadFrom(*object, document);
}

void ItemData::SaveTo(Core::SaveObject&, Core::SaveDocument&) {}
void ItemData::LoadFrom(const Core::SaveObject&, Core::SaveDocument&) {}

}  // namespace OVFramework::Framework::Data
