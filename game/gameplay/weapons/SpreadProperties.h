#pragma once
// Shot deviation by the weapon's action state: before a shot the fire point takes a random rotation
// of the row for the current state, after it the rotation is reset. A table remembers its fire
// point, so each weapon has a table of its own.
#include <cstddef>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/weapons/IWeaponAnimator.h"

namespace Ferrox::Runtime {

class SpreadProperty {
 public:
  SpreadProperty() = default;
  SpreadProperty(WeaponActionState actionState, float minBulletSpread, float maxBulletSpread)
      : actionState(actionState), minBulletSpread(minBulletSpread), maxBulletSpread(maxBulletSpread) {}
  static const SpreadProperty Empty;

  bool CompareState(WeaponActionState state) const { return state == actionState; }
  WeaponActionState GetActionState() const { return actionState; }
  void SetActionState(WeaponActionState value) { actionState = value; }
  float GetMinBulletSpread() const { return minBulletSpread; }
  void SetMinBulletSpread(float value) { minBulletSpread = value; }
  float GetMaxBulletSpread() const { return maxBulletSpread; }
  void SetMaxBulletSpread(float value) { maxBulletSpread = value; }

  bool operator==(const SpreadProperty& o) const { return actionState == o.actionState; }
  std::size_t GetHashCode() const { return std::hash<int>{}(static_cast<int>(actionState)); }

  template <class V>
  void Fields(V& v) {
    v("actionState", actionState);
    v("minBulletSpread", minBulletSpread);
    v("maxBulletSpread", maxBulletSpread);
  }

 private:
  WeaponActionState actionState = WeaponActionState::Idle;
  float minBulletSpread = 0;  // degrees
  float maxBulletSpread = 0;  // degrees
};

class SpreadProperties : public engine::DataAsset {
 public:
  virtual void Initialize(engine::Transform* firePoint) { this->firePoint = firePoint; }
  virtual void ApplySpread(WeaponActionState state);
  // Euler(a, b, c) of three uniform draws in [min, max], drawn in that order.
  static engine::Quaternion GetSpreadRotation(float min, float max);
  void ResetRotation();

  const std::vector<SpreadProperty>& GetProperties() const { return properties; }
  void SetProperties(std::vector<SpreadProperty> value) { properties = std::move(value); }
  const SpreadProperty& GetProperty(int index) const {
    return properties.at(static_cast<std::size_t>(index));
  }
  void SetProperty(int index, const SpreadProperty& value) {
    properties.at(static_cast<std::size_t>(index)) = value;
  }
  int GetLength() const { return static_cast<int>(properties.size()); }

  template <class V>
  void Fields(V& v) {
    v("properties", properties);
  }

 private:
  std::vector<SpreadProperty> properties;
  engine::Ref<engine::Transform> firePoint;
};

}  // namespace Ferrox::Runtime
