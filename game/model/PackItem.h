#pragma once
#include "game/model/ItemData.h"

namespace OVFramework::Framework::Store {

// One row of a pack or of a daily prize: an item and how many of it.
class PackItem {
 public:
  PackItem() = default;
  PackItem(Data::ItemData* item, int amount) : _item(item), _amount(amount) {}

  Data::ItemData* Item() const { return _item; }
  void SetItem(Data::ItemData* value) { _item = value; }
  int Amount() const { return _amount; }
  void SetAmount(int value) { _amount = value; }

  template <class V>
  void Fields(V& v) {
    v("_item", _item);
    v("_amount", _amount);
  }

 private:
  Data::ItemData* _item = nullptr;
  int _amount = 0;
};

}  // namespace OVFramework::Framework::Store
