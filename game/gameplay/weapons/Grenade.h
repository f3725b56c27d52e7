#pragma once
// A thrown grenade: its fuse starts when it is enabled; at the end it explodes, damaging soldier hit
// zones inside its radius by distance band (health components are not touched, so the thrower takes
// no damage), pushing bodies with the band's force, shaking the camera, playing its effect and sound
// and scorching the ground below; once the longest effect has played it removes itself.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/weapons/DecalProperties.h"
#include "game/gameplay/weapons/ExplosionProperties.h"
#include "game/gameplay/weapons/IGrenade.h"
#include "game/gameplay/weapons/IPoolDestroyer.h"

namespace Ferrox::Runtime {

class Grenade : public engine::Behaviour, public IGrenade, public IPoolDestroyer {
 public:
  void Explosion() override;
  engine::RoutineHandle StartDelay(float fuse) override;
  void Awake() override;
  void OnEnable() override;
  const ExplosionProperty& GetProjectileExplosion(float distance) const;
  bool Exploded() const { return exploded; }

  engine::GameObject* GetGrenadeObject() const { return grenadeObject.get(); }
  void SetGrenadeObject(engine::GameObject* value) { grenadeObject = value; }
  float GetRadius() const { return radius; }
  void SetRadius(float value) { radius = value; }
  engine::ParticleSystem* GetExplosionEffect() const { return explosionEffect.get(); }
  void SetExplosionEffect(engine::ParticleSystem* value) { explosionEffect = value; }
  engine::AudioClip* GetExplosionSound() const { return explosionSound; }
  void SetExplosionSound(engine::AudioClip* value) { explosionSound = value; }
  void SetExplosionLayer(engine::LayerMask value) { explosionLayer = value; }
  ExplosionProperties* GetExplosionProperties() const { return explosionProperties; }
  void SetExplosionProperties(ExplosionProperties* value) { explosionProperties = value; }
  DecalProperties* GetDecalProperties() const { return decalProperties; }
  void SetDecalProperties(DecalProperties* value) { decalProperties = value; }
  float GetDelay() const { return delay; }
  void SetDelay(float value) { delay = value; }
  engine::AudioSource* GetAudioSource() const { return audioSource.get(); }

  template <class V>
  void Fields(V& v) {
    v("grenadeObject", grenadeObject);
    v("radius", radius);
    v("explosionEffect", explosionEffect);
    v("explosionSound", explosionSound);
    v("explosionLayer", explosionLayer);
    v("explosionProperties", explosionProperties);
    v("decalProperties", decalProperties);
    v("delay", delay);
  }

 private:
  engine::Routine Fuse(float fuse);

  engine::Ref<engine::GameObject> grenadeObject;  // the visible part
  float radius = 1.25f;                           // m; also the ground probe's length
  engine::Ref<engine::ParticleSystem> explosionEffect;
  engine::AudioClip* explosionSound = nullptr;
  engine::LayerMask explosionLayer = engine::LayerMask::Everything();
  ExplosionProperties* explosionProperties = nullptr;
  DecalProperties* decalProperties = nullptr;
  float delay = 5;  // s, the fuse
  engine::Ref<engine::AudioSource> audioSource;
  bool exploded = false;
};

}  // namespace Ferrox::Runtime
