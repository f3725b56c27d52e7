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
#include "game/gameplay/player/ShakeCamera.h"
#include "game/gameplay/weapons/IWeaponAnimator.h"

namespace Ferrox::Runtime {

class SpreadProperty {
 public:
  SpreadProperty() = default;
  SpreadProperty(WeaponActionState actionState, float minBulletSpread, float maxBulletSpread,
                 const ShakeCamera::ShakeProperties& shakeProperties = {ShakeTarget::None})
      : actionState(actionState),
        minBulletSpread(minBulletSpread),
        maxBulletSpread(maxBulletSpread),
        shakeProperties(shakeProperties) {}
  static const SpreadProperty Empty;

  bool CompareState(WeaponActionState state) const { return state == actionState; }
  WeaponActionState GetActionState() const { return actionState; }
  void SetActionState(WeaponActionState value) { actionState = value; }
  float GetMinBulletSpread() const { return minBulletSpread; }
  void SetMinBulletSpread(float value) { minBulletSpread = value; }
  float GetMaxBulletSpread() const { return maxBulletSpread; }
  void SetMaxBulletSpread(float value) { maxBulletSpread = value; }
  const ShakeCamera::ShakeProperties& GetShakeProperties() const { return shakeProperties; }
  void SetShakeProperties(const ShakeCamera::ShakeProperties& value) { shakeProperties = value; }

  // The state and the shake's target; the hash covers just those, so it agrees with equality.
  bool operator==(const SpreadProperty& o) const {
    return actionState == o.actionState && shakeProperties.target == o.shakeProperties.target;
  }
  std::size_t GetHashCode() const {
    return std::hash<int>{}(static_cast<int>(actionState)) * 31 +
           std::hash<int>{}(static_cast<int>(shakeProperties.target));
  }

  template <class V>
  void Fields(V& v) {
    v("actionState", actionState);
    v("minBulletSpread", minBulletSpread);
    v("maxBulletSpread", maxBulletSpread);
    v("shakeProperties", shakeProperties);
  }

 private:
  WeaponActionState actionState = WeaponActionState::Idle;
  float minBulletSpread = 0;  // degrees
  float maxBulletSpread = 0;  // degrees
  ShakeCamera::ShakeProperties shakeProperties{ShakeTarget::None};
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
