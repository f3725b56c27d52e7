#pragma once
// Carries a weapon's identity directly on a weapon object.
#include "engine/scene/Component.h"
#include "game/model/WeaponID.h"

namespace Ferrox::Runtime {

class WeaponIdentifier : public engine::Component {
 public:
  WeaponID* GetWeapon() const { return weapon; }
  void SetWeapon(WeaponID* value) { weapon = value; }

  template <class V>
  void Fields(V& v) {
    v("weapon", weapon);
  }

 private:
  WeaponID* weapon = nullptr;
};

}  // namespace Ferrox::Runtime
