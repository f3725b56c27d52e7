#pragma once
// Every item of the catalogue: grants the initial amounts of a new game, finds items by unique id,
// relays every amount change and persists all items under "Inventory".
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "game/core/ISaveable.h"
#include "game/model/ItemData.h"

class WeaponData;
class TeamData;

namespace OVFramework::Framework::Inventory {

// One initial grant of a new game.
class InitialItem {
 public:
  Data::ItemData* Item() const { return _item; }
  int Amount() const { return _amount; }

  template <class V>
  void Fields(V& v) {
    v("_item", _item);
    v("_amount", _amount);
  }

 private:
  Data::ItemData* _item = nullptr;
  int _amount = 0;
};

class InventoryData {
 public:
  std::vector<InitialItem> _initialItems;
  std::vector<Data::ItemData*> _items;  // the catalogue, in order

  template <class V>
  void Fields(V& v) {
    v("_initialItems", _initialItems);
    v("_items", _items);
  }
};

class Inventory : public engine::Behaviour, public Core::ISaveable {
 public:
  enum class SaveTag { Items = 0 };

  // The first registered item with that id (ordinal comparison), or null.
  Data::ItemData* Find(std::string_view uniqueId) const;
  const std::vector<WeaponData*>& AllWeapons();
  const std::vector<TeamData*>& AllTeams();
  template <class T>
  std::vector<T*> OfType() const {
    std::vector<T*> out;
    for (auto* item : _data._items)
      if (auto* typed = dynamic_cast<T*>(item)) out.push_back(typed);
    return out;
  }
  const std::vector<Data::ItemData*>& Items() const { return _data._items; }
  const InventoryData& GetData() const { return _data; }

  // The initial grants of a new game.
  void Initial();

  std::unique_ptr<Core::SaveValue> Save(Core::SaveDocument& document) override;
  void Load(const Core::SaveValue* value, Core::SaveDocument& document) override;

  void Awake() override;
  void OnDestroy() override { subscriptions.Clear(); }

  engine::Event<Data::ItemData*, int, int> ItemAmountChanged;  // (item, old, new)

  template <class V>
  void Fields(V& v) {
    v("_data", _data);
  }

 private:
  InventoryData _data;
  std::vector<WeaponData*> _allWeapons;
  std::vector<TeamData*> _allTeams;
  bool weaponsBuilt = false;
  bool teamsBuilt = false;
  engine::SubscriptionSet subscriptions;
};

}  // namespace OVFramework::Framework::Inventory

template <>
struct engine::EnumNames<OVFramework::Framework::Inventory::Inventory::SaveTag> {
  static constexpr std::string_view names[] = {"Items"};
};
