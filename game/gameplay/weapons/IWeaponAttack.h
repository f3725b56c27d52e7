#pragma once
// The attack part of a weapon (firearm, melee, throwing, the simple AI's gun).
namespace Ferrox::Runtime {

class IWeaponAttack {
 public:
  virtual ~IWeaponAttack() = default;
  virtual bool IsAttacking() const = 0;
};

}  // namespace Ferrox::Runtime
