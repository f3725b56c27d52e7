#pragma once
// A soldier's rifle: magazine, reload, rate of fire in bursts, damage and range. A shot is a ray
// from the muzzle that skips the shooter's own colliders; what it meets first takes the damage.
// Every shot shows a muzzle flash and a tracer and plays a 3D sound, so the player can find the
// shooter.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Color.h"
#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/ai/SoldierTypes.h"
#include "game/gameplay/weapons/DecalProperties.h"

namespace SoldierAI {

class SoldierGun : public engine::Behaviour {
 public:
  struct Shot {
    bool fired = false;
    bool hitSomething = false;
    bool hitHostile = false;  // a hostile's health took the damage
    engine::Vector3 end;
    engine::Transform* hit = nullptr;
  };

  // Ready to pull the trigger now: loaded, not reloading, the rate and the burst pause allow it.
  bool CanFire() const;
  // Fires one round along `direction` (normalised inside). `shooter` is the soldier's root, the
  // stable transform the victim sees as its attacker.
  Shot Fire(const engine::Vector3& direction, engine::Transform& shooter, Faction side);
  bool IsReloading() const { return reloading; }
  // Starts a reload unless one runs or the magazine is full.
  void StartReload();
  int Rounds() const { return rounds; }
  int Magazine() const { return _magazine; }
  float ReloadTime() const { return _reloadTime; }
  int Damage() const { return _damage; }
  float Range() const { return _range; }
  engine::Vector3 MuzzlePosition() const;
  // Angular spread (degrees) for a shot over `distance` with the shooter and target moving at the
  // given speeds (m/s).
  float Spread(float distance, float ownSpeed, float targetSpeed) const;
  // Whether a shot fired recently (animator "Fire").
  bool FiredWithin(float seconds) const;
  int ShotsFired() const { return shotsFired; }
  void SetSeed(int seed) { rng.Reseed(seed); }
  // Mask of what blocks or takes a bullet.
  static int ShotMask();

  void Awake() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("_muzzle", _muzzle);
    v("_flash", _flash);
    v("_magazine", _magazine);
    v("_reloadTime", _reloadTime);
    v("_fireRate", _fireRate);
    v("_burstMin", _burstMin);
    v("_burstMax", _burstMax);
    v("_burstPauseMin", _burstPauseMin);
    v("_burstPauseMax", _burstPauseMax);
    v("_damage", _damage);
    v("_range", _range);
    v("_baseSpread", _baseSpread);
    v("_spreadPerMeter", _spreadPerMeter);
    v("_spreadPerSpeed", _spreadPerSpeed);
    v("_tracerColor", _tracerColor);
    v("_fireClip", _fireClip);
    v("_reloadClip", _reloadClip);
    v("_decalProperties", _decalProperties);
  }

 private:
  void ShowEffects(const engine::Vector3& from, const engine::Vector3& to);
  void MarkSurface(const engine::RaycastHit& hit);
  engine::AudioSource* Audio();

  engine::Ref<engine::Transform> _muzzle;
  engine::Ref<engine::GameObject> _flash;  // shown for a moment at each shot
  int _magazine = 30;
  float _reloadTime = 2.5f;  // s
  float _fireRate = 8;       // rounds per second inside a burst
  int _burstMin = 3;         // rounds
  int _burstMax = 6;
  float _burstPauseMin = 0.5f;  // s between bursts
  float _burstPauseMax = 1.1f;
  int _damage = 8;
  float _range = 60;         // m
  float _baseSpread = 1.5f;  // degrees
  float _spreadPerMeter = 0.05f;
  float _spreadPerSpeed = 0.8f;  // degrees per m/s of either party
  engine::Color _tracerColor = {1.0f, 0.85f, 0.4f, 1.0f};
  engine::AudioClip* _fireClip = nullptr;
  engine::AudioClip* _reloadClip = nullptr;
  Ferrox::Runtime::DecalProperties* _decalProperties = nullptr;  // marks on walls and floors

  engine::Random rng{1};
  int rounds = 30;
  bool reloading = false;
  float reloadEnds = 0;
  float nextShot = 0;
  int burstLeft = 0;
  float lastShot = -100;
  float flashEnds = -1;
  float tracerEnds = -1;
  int shotsFired = 0;
  engine::Ref<engine::GameObject> tracer;
  engine::Ref<engine::AudioSource> audio;
};

}  // namespace SoldierAI
