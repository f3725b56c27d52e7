/*
 * Flies a pooled bullet along its forward axis until it is close to its target or its time is up,
 * then gives it back to the pool. OnSpawned puts it in straight flight, so SetTarget has to be
 * called after the spawn. _hitted stops further movement and a second despawn.
 */
#include "game/gameplay/weapons/WeaponShootingBullet.h"

#include "engine/base/Quaternion.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Ferrox::Runtime {

void WeaponShootingBullet::SetTarget(const engine::Vector3& point) {
  _target = point;
  _nonTarget = false;
  engine::Vector3 d = point - transform().Position();
  if (d.Magnitude() > 1e-5f) transform().SetRotation(engine::Quaternion::LookRotation(d));
}

void WeaponShootingBullet::SetForward(const engine::Vector3& direction) {
  _nonTarget = true;
  if (direction.Magnitude() > 1e-5f) transform().SetRotation(engine::Quaternion::LookRotation(direction));
}

void WeaponShootingBullet::OnSpawned() {
  _hitted = false;
  _nonTarget = true;
  _timer = engine::Time::GameTime();
}

void WeaponShootingBullet::OnEnable() {
  if (auto* trail = _trail.get()) {
    // A reused trail still holds the points of its last flight; without this a streak would join
    // them to the new start.
    trail->Clear();
    trail->SetEmitting(true);
  }
}

void WeaponShootingBullet::OnDespawned() {
  if (auto* trail = _trail.get()) trail->SetEmitting(false);
}

void WeaponShootingBullet::Update() {
  if (_hitted) return;
  bool expired = engine::Time::GameTime() - _timer > kMaxLifetime;
  bool arrived = !_nonTarget && (transform().Position() - _target).Magnitude() <= kArrivalDistance;
  if (expired || arrived) {
    _hitted = true;
    engine::PoolManager::Despawn(&gameObject());
    return;
  }
  // At 200 m/s and a 0.02 s frame a step is 4 m, enough to jump across the 1 m arrival zone.
  engine::Vector3 step = transform().Forward() * (_speed * engine::Time::DeltaTime());
  // Never overshoot the target: the last step lands on it.
  if (!_nonTarget && step.Magnitude() > (_target - transform().Position()).Magnitude())
    transform().SetPosition(_target);
  else
    transform().SetPosition(transform().Position() + step);
}

}  // namespace Ferrox::Runtime
