#pragma once
// One row of an enemy's drop table: a pick-up template and its weight.
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

struct EnemyDropItem {
  int _rate = 0;  // weight among the rows that have a template
  engine::Ref<engine::GameObject> _item;

  int Rate() const { return _rate; }
  engine::GameObject* Item() const { return _item.get(); }

  template <class V>
  void Fields(V& v) {
    v("_rate", _rate);
    v("_item", _item);
  }
};
