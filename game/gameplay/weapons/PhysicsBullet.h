#pragma once
// A pooled projectile: flies under physics from the muzzle; at its first contact it leaves a decal
// and an impact sound, then hurts what it hit (Standard) or explodes (Rocket), and goes back to the
// pool once its effects have played. It also sweeps the path of each physics step, so a fast rocket
// cannot pass through a thin wall between two steps.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/IPoolable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/player/ShakeCamera.h"
#include "game/gameplay/weapons/IBullet.h"

namespace engine {
class Collider;
}

namespace Ferrox::Runtime {

class PhysicsBullet : public engine::Behaviour, public IBullet, public engine::IPoolable {
 public:
  enum class BulletType { Standard = 0, Rocket = 1 };

  const std::string& GetModel() const override { return model; }
  int GetDamage() const override { return damage; }
  float GetVariance() const override { return variance; }
  int GetNumberBullet() const override { return numberBullet; }
  DecalProperties* GetDecalProperties() const override { return decalProperties; }

  void OnSpawned() override;
  void OnDespawned() override;
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  virtual void Explosion();
  virtual void ApplyDamage(engine::Transform* target);
  engine::Routine StartDelay(float delay);
  engine::Routine DisableTimeout(float delay);
  bool Exploded() const { return _explosioned; }

  engine::GameObject* GetBullet() const { return bullet.get(); }
  void SetBullet(engine::GameObject* value) { bullet = value; }
  void SetModel(std::string value) { model = std::move(value); }
  void SetDamage(int value) { damage = value; }
  float GetLifetime() const { return delay; }
  void SetLifetime(float value) { delay = value; }
  void SetNumberBullet(int value) { numberBullet = value; }
  void SetVariance(float value) { variance = value; }
  BulletType GetBulletType() const { return bulletType; }
  void SetBulletType(BulletType value) { bulletType = value; }
  float GetExplosionRadius() const { return explosionRadius; }
  void SetExplosionRadius(float value) { explosionRadius = value; }
  float GetExplosionPower() const { return explosionPower; }
  void SetExplosionPower(float value) { explosionPower = value; }
  void SetExplosionLayer(engine::LayerMask value) { explosionLayer = value; }
  void SetIgnoreTags(std::vector<std::string> value) { ignoreTags = std::move(value); }
  void SetDecalProperties(DecalProperties* value) { decalProperties = value; }

  template <class V>
  void Fields(V& v) {
    v("bulletType", bulletType);
    v("bullet", bullet);
    v("model", model);
    v("damage", damage);
    v("delay", delay);
    v("numberBullet", numberBullet);
    v("variance", variance);
    v("explosionEffect", explosionEffect);
    v("explosionSound", explosionSound);
    v("explosionRadius", explosionRadius);
    v("explosionPower", explosionPower);
    v("explosionShake", explosionShake);
    v("explosionLayer", explosionLayer);
    v("decalProperties", decalProperties);
    v("ignoreTags", ignoreTags);
  }

 private:
  bool Ignored(const engine::GameObject& other) const;
  void Hit(engine::Collider* collider, const engine::Vector3& point, const engine::Vector3& normal);
  // Back to the pool, once per flight whichever routine gets there first.
  void ReturnToPool();

  BulletType bulletType = BulletType::Standard;
  engine::Ref<engine::GameObject> bullet;  // the visible part
  std::string model;
  int damage = 0;
  float delay = 5;  // s of flight before it returns unspent
  int numberBullet = 1;
  float variance = 0;  // degrees
  engine::Ref<engine::ParticleSystem> explosionEffect;
  engine::AudioClip* explosionSound = nullptr;
  float explosionRadius = 0;  // m
  float explosionPower = 0;
  ShakeCamera::ShakeProperties explosionShake{ShakeTarget::None};
  engine::LayerMask explosionLayer = engine::LayerMask::Everything();
  DecalProperties* decalProperties = nullptr;
  std::vector<std::string> ignoreTags;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::RoutineHandle startDelay;
  bool _explosioned = false;
  bool lastPositionValid = false;
  engine::Vector3 lastPosition;
};

}  // namespace Ferrox::Runtime

template <>
struct engine::EnumNames<Ferrox::Runtime::PhysicsBullet::BulletType> {
  static constexpr std::string_view names[] = {"Standard", "Rocket"};
};
