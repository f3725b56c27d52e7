/*
 * Turns the fire point by a random rotation and adds camera shake for the rows that match the
 * action state.
 */
#include "game/gameplay/weapons/SpreadProperties.h"

#include "engine/base/Random.h"
#include "game/gameplay/weapons/ExplosionProperties.h"
#include "game/gameplay/weapons/WeaponShake.h"

namespace Ferrox::Runtime {

const SpreadProperty SpreadProperty::Empty;
const ExplosionProperty ExplosionProperty::Empty;

void SpreadProperties::ApplySpread(WeaponActionState state) {
  engine::Transform* point = firePoint.get();
  // Every matching row applies: a later row's rotation overwrites an earlier one, while each row's
  // shake is added, even without a fire point.
  for (const auto& row : properties) {
    if (!row.CompareState(state)) continue;
    if (point) point->SetLocalRotation(GetSpreadRotation(row.GetMinBulletSpread(), row.GetMaxBulletSpread()));
    WeaponShake::Add(row.GetShakeProperties());
  }
}

engine::Quaternion SpreadProperties::GetSpreadRotation(float min, float max) {
  // Separate statements fix the order of the draws, which C++ leaves open for function arguments.
  float a = engine::Random::Range(min, max);
  float b = engine::Random::Range(min, max);
  float c = engine::Random::Range(min, max);
  return engine::Quaternion::Euler(a, b, c);
}

void SpreadProperties::ResetRotation() {
  if (engine::Transform* point = firePoint.get()) point->SetLocalRotation(engine::Quaternion::identity);
}

}  // namespace Ferrox::Runtime
