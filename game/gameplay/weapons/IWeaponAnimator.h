#pragma once
// The first-person weapon's animator as the weapon parts drive it, and the action state the spread
// table and the crosshair follow.
#include <string_view>

namespace engine {
class Animator;
template <class E>
struct EnumNames;
}  // namespace engine

namespace Ferrox::Runtime {

enum class WeaponActionState {
  Idle = 0,
  Walk = 1,
  Run = 2,
  Sprint = 3,
  Crouch = 4,
  InAir = 5,
  Sight = 6,
  Attack = 7
};

class IWeaponAnimator {
 public:
  virtual ~IWeaponAnimator() = default;
  virtual float GetTakeTime() const = 0;
  virtual float GetPutAwayTime() const = 0;
  virtual void SetSpeed(int state) = 0;
  // "Fire": -1 none, 0 empty click, 1 attack, 2 special melee attack.
  virtual void SetAttack(int state) = 0;
  // "Reload": -1 none, 0 empty reload, 1 reload.
  virtual void SetReload(int state) = 0;
  virtual void SetSight(bool state) = 0;
  virtual void PutAway() = 0;
  virtual WeaponActionState GetActiveState() const = 0;
  virtual engine::Animator* GetAnimator() const = 0;
};

}  // namespace Ferrox::Runtime

template <>
struct engine::EnumNames<Ferrox::Runtime::WeaponActionState> {
  static constexpr std::string_view names[] = {"Idle",   "Walk",  "Run",   "Sprint",
                                               "Crouch", "InAir", "Sight", "Attack"};
};
