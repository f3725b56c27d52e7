/*
 * Connects the catalogue's items to the rest of the game: it relays their amount changes, sets the
 * starting amounts, and saves and loads them by unique id. The catalogue list drives everything,
 * and null entries in it are skipped.
 */
#include "game/model/Inventory.h"

#include "engine/base/Log.h"
#include "game/model/SaveRead.h"
#include "game/model/TeamData.h"
#include "game/model/WeaponData.h"

namespace OVFramework::Framework::Inventory {

void Inventory::Awake() {
  // Clearing first keeps a repeated call from relaying each change twice.
  subscriptions.Clear();
  for (auto* item : _data._items)
    if (item)
      subscriptions += item->AmountChanged.Subscribe(
          [this, item](int oldValue, int newValue) { ItemAmountChanged(item, oldValue, newValue); });
}

Data::ItemData* Inventory::Find(std::string_view uniqueId) const {
  for (auto* item : _data._items)
    if (item && item->UniqueId() == uniqueId) return item;
  return nullptr;
}

const std::vector<WeaponData*>& Inventory::AllWeapons() {
  // The list is built on first use and then kept, so items added to the catalogue later would not
  // appear in it.
  if (!weaponsBuilt) {
    _allWeapons = OfType<WeaponData>();
    weaponsBuilt = true;
  }
  return _allWeapons;
}

const std::vector<TeamData*>& Inventory::AllTeams() {
  if (!teamsBuilt) {
    _allTeams = OfType<TeamData>();
    teamsBuilt = true;
  }
  return _allTeams;
}

void Inventory::Initial() {
  for (const auto& row : _data._initialItems) {
    if (!row.Item()) continue;
    // The grant goes to the catalogue's item with the same id, which need not be the object the
    // row points to. Without a match the row is skipped.
    if (auto* item = Find(row.Item()->UniqueId())) {
      item->SetAmount(row.Amount());
      item->Initialized();
    }
  }
}

std::unique_ptr<Core::SaveValue> Inventory::Save(Core::SaveDocument& document) {
  auto items = std::make_unique<Core::SaveObject>();
  for (auto* item : _data._items)
    if (item) items->Set(item->UniqueId(), item->Save(document), item->Name());
  auto object = std::make_unique<Core::SaveObject>();
  object->Set(SaveTag::Items, std::move(items));
  return object;
}

void Inventory::Load(const Core::SaveValue* value, Core::SaveDocument& document) {
  auto* object = dynamic_cast<const Core::SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "Inventory");
    return;
  }
  auto* items = SaveRead::Object(*object, SaveTag::Items, "Inventory");
  if (!items) return;
  // Only items present in the save are touched; the others keep their current amounts.
  for (const auto& [id, entry] : *items) {
    if (auto* item = Find(id))
      item->Load(entry.get(), document);
    else
      engine::Log::Info("Save: Inventory has no item '{}'; skipped", id);
  }
}

}  // namespace OVFramework::Framework::Inventory
