#pragma once
// The simple AI's gun: while shooting, one hit-scan round every `delay` seconds at the target's
// position. The spread only turns the fire point (and so the push), not the ray.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/weapons/IWeaponAttack.h"
#include "game/gameplay/weapons/RayBullet.h"

namespace Ferrox::AI {

class AIReloadSystem;

class AIAttackSystem : public engine::Behaviour, public Runtime::IWeaponAttack {
 public:
  void StartShooting(engine::Transform* target);
  void StopShooting();
  bool IsAttacking() const override { return isAttacking; }
  // One shot at the remembered target, as the firing loop does it.
  void Fire();

  engine::Transform* GetFirePoint() const { return firePoint.get(); }
  void SetFirePoint(engine::Transform* value) { firePoint.Reset(value); }
  Runtime::RayBullet* GetBullet() const { return bullet; }
  void SetBullet(Runtime::RayBullet* value) { bullet = value; }
  float GetSpreadValue() const { return spreadValue; }
  void SetSpreadValue(float value) { spreadValue = value; }
  float GetRange() const { return range; }
  void SetRange(float value) { range = value; }
  float GetDelay() const { return delay; }
  void SetDelay(float value) { delay = value; }
  float GetImpulse() const { return impulse; }
  void SetImpulse(float value) { impulse = value; }
  engine::AudioClip* GetFireSound(int index) const;
  void SetFireSound(int index, engine::AudioClip* clip);
  AIReloadSystem* GetReloadSystem() const { return reloadSystem.get(); }
  void SetReloadSystem(AIReloadSystem* value);
  engine::Transform* GetTarget() const { return targetCache.get(); }
  void SetSeed(int seed) { rng.Reseed(seed); }

  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("firePoint", firePoint);
    v("bullet", bullet);
    v("spreadValue", spreadValue);
    v("range", range);
    v("delay", delay);
    v("impulse", impulse);
    v("fireSounds", fireSounds);
    v("muzzleFlash", muzzleFlash);
    v("cartridgeEjection", cartridgeEjection);
    v("reloadSystem", reloadSystem);
  }

 private:
  engine::Routine FiringLoop();

  engine::Ref<engine::Transform> firePoint;
  Runtime::RayBullet* bullet = nullptr;
  float spreadValue = 2.5f;  // degrees
  float range = 100;         // m
  float delay = 0.1f;        // s between rounds
  float impulse = 50;        // N·s on what a round hits
  std::vector<engine::AudioClip*> fireSounds;
  engine::Ref<engine::GameObject> muzzleFlash;        // carried, not played
  engine::Ref<engine::GameObject> cartridgeEjection;  // carried, not played
  engine::Ref<AIReloadSystem> reloadSystem;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Transform> targetCache;
  bool isAttacking = false;
  engine::RoutineHandle loop;
  engine::Random rng{3};
};

}  // namespace Ferrox::AI
