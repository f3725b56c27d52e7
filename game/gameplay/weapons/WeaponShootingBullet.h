#pragma once
// A pooled tracer: flies from the muzzle to the hit point (or straight on) and goes back to the pool
// when it arrives or after kMaxLifetime.
#include "engine/base/Vector3.h"
#include "engine/pool/IPoolable.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Ferrox::Runtime {

class WeaponShootingBullet : public engine::Behaviour, public engine::IPoolable {
 public:
  static constexpr float kMaxLifetime = 2;      // s
  static constexpr float kArrivalDistance = 1;  // m

  void SetTarget(const engine::Vector3& point);
  void SetForward(const engine::Vector3& direction);
  void OnSpawned() override;
  void OnDespawned() override;
  void OnEnable() override;
  void Update() override;
  bool Hitted() const { return _hitted; }

  template <class V>
  void Fields(V& v) {
    v("_speed", _speed);
    v("_trail", _trail);
  }

 private:
  float _speed = 200;  // m/s
  engine::Ref<engine::TrailRenderer> _trail;
  engine::Vector3 _target;
  bool _hitted = false;
  bool _nonTarget = true;
  float _timer = 0;
};

}  // namespace Ferrox::Runtime
