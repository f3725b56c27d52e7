#pragma once
// A weapon holder: the weapons the player carries, the one in the hand and the switches between them.
// The player controller, the level controller, pick-ups, powerups and the HUD reach the holder through
// it (GetComponentInChildren<IInventory>() on the player object).
#include <string>

#include "engine/base/Event.h"

namespace engine {
class Transform;
}

namespace Ferrox::Runtime {

class WeaponID;

class IInventory {
 public:
  virtual ~IInventory() = default;
  // Raised when a weapon change completes (no arguments).
  virtual engine::Event<>& OnWeaponChanged() = 0;
  virtual bool Add(WeaponID* weapon) = 0;
  virtual bool Remove(WeaponID* weapon) = 0;
  // Replaces the active weapon by `weapon`, dropping the old one.
  virtual bool Replace(WeaponID* weapon) = 0;
  virtual bool Replace(WeaponID* inventoryWeapon, WeaponID* someWeapon) = 0;
  virtual bool ActivateWeapon(WeaponID* weapon) = 0;
  virtual bool ActivateWeapon(WeaponID* weapon, bool notifyEvent) = 0;
  virtual engine::Transform* GetActiveWeaponTransform() const = 0;
  virtual WeaponID* GetActiveWeaponID() const = 0;
  virtual WeaponID* GetLastWeaponID() const = 0;
  virtual engine::Transform* GetWeapon(WeaponID* weapon) const = 0;
  virtual void HideWeapon(bool hide) = 0;
  virtual void Drop() = 0;
  virtual bool IsFull(const std::string& message) const = 0;
};

}  // namespace Ferrox::Runtime
