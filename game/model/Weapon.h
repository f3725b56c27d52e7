#pragma once
// Links a weapon object of a scene to its catalogue data.
#include "engine/scene/Component.h"
#include "game/model/WeaponData.h"

class Weapon : public engine::Component {
 public:
  WeaponData* Data() const { return _weapon; }
  void SetData(WeaponData* value) { _weapon = value; }
  // None when the component has no data.
  Ferrox::Runtime::WeaponID* ID() const { return _weapon ? _weapon->Weapon() : nullptr; }

  template <class V>
  void Fields(V& v) {
    v("_weapon", _weapon);
  }

 private:
  WeaponData* _weapon = nullptr;
};
