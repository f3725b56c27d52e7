#pragma once
// The player's weapon holder: every weapon is an inactive child (tagged "Weapon") of the first-person
// camera, exactly one is active. Switches play the put-away and take-out times, remember the weapon
// held before (a picked-up weapon is given back instead of remembered) and raise OnWeaponChanged
// when they complete. A change in progress refuses the next switch rather than queueing it.
#include <string>
#include <unordered_map>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/model/WeaponID.h"

namespace Ferrox::Runtime {

class SimpleInventoryMobile : public engine::Behaviour, public IInventory {
 public:
  void Awake() override;

  engine::Event<>& OnWeaponChanged() override { return onWeaponChanged; }
  bool Add(WeaponID*) override { return true; }
  bool Remove(WeaponID*) override { return true; }
  bool Replace(WeaponID* weapon) override;
  bool Replace(WeaponID* inventoryWeapon, WeaponID* someWeapon) override;
  bool ActivateWeapon(WeaponID* weapon) override { return ActivateWeapon(weapon, true); }
  bool ActivateWeapon(WeaponID* weapon, bool notifyEvent) override;
  engine::Transform* GetActiveWeaponTransform() const override { return GetWeapon(currentWeaponId); }
  WeaponID* GetActiveWeaponID() const override { return currentWeaponId; }
  WeaponID* GetLastWeaponID() const override { return lastWeaponId; }
  engine::Transform* GetWeapon(WeaponID* weapon) const override;
  void HideWeapon(bool hide) override;
  void Drop() override;
  bool IsFull(const std::string&) const override { return false; }

  // Every weapon the holder knows, in no particular order.
  std::vector<WeaponID*> Weapons() const;
  // A hide, switch or drop is in progress.
  bool IsBusy() const;

  template <class V>
  void Fields(V& v) {
    v("_FPCamera", _FPCamera);
  }

 private:
  struct IdHash {
    std::size_t operator()(const WeaponID* id) const;
  };
  struct IdEqual {
    bool operator()(const WeaponID* a, const WeaponID* b) const { return SameWeapon(a, b); }
  };

  engine::Routine SwitchWeapon(WeaponID* target, bool notifyEvent);
  engine::Routine ReplaceWeapon(WeaponID* target);
  engine::Routine HideRoutine();
  engine::Routine DropRoutine();
  void SpawnDrop(const DropProperties& drop);
  engine::Transform& Camera() const;

  engine::Ref<engine::Transform> _FPCamera;  // parent of the weapons; this object when empty
  std::unordered_map<WeaponID*, engine::Ref<engine::Transform>, IdHash, IdEqual> cacheIDToTransform;
  WeaponID* currentWeaponId = nullptr;
  WeaponID* lastWeaponId = nullptr;
  engine::RoutineHandle switchWeaponAnimation;
  engine::RoutineHandle replaceWeaponAnimation;
  engine::RoutineHandle hideWeaponAnimation;
  engine::RoutineHandle dropWeaponAnimation;
  engine::Event<> onWeaponChanged;
};

}  // namespace Ferrox::Runtime
