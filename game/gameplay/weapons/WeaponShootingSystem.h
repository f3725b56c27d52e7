/*
 * Declares the firing component with its sound and effect settings. OnEnable starts
 * ShootingProcessing, which calls DoShoot for each shot; that picks one of the two shooting
 * processes by BulletType, and the ray one reports its hits through SendDamage. The steps of a
 * shot are virtual, so a derived weapon can replace one and keep the loop. Settings come in
 * through Fields or the setters, while the components it works with are found in Awake. Outside
 * code can hold fire with SetSwitching and follow shots through Shoted.
 */
#pragma once
// The attack of every firearm the player carries: turns "Fire" (or automatic fire while aim assist
// reports a target) into shots in one of four modes at the weapon's effective fire rate, fires
// hit-scan rays or pooled projectiles, hurts health components and soldier hit zones, leaves decals,
// pushes bodies, flashes the muzzle, ejects shells, draws tracers, and when magazine and reserve are
// both spent hands the player the previous or the secondary weapon.
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/level/HitInfo.h"
#include "game/gameplay/weapons/IWeaponAttack.h"
#include "game/gameplay/weapons/PhysicsBullet.h"

#include "game/model/Weapon.h"

namespace engine {
class Rigidbody;
}

namespace Ferrox::UI {
class Crosshair;
}

namespace Ferrox::Runtime {

class FPCameraZoom;
class IInventory;
class IWeaponAnimator;
class IWeaponReloading;
class RayBullet;
class SpreadProperties;
class WeaponID;

// Clips for a shot and for a trigger pull on an empty magazine. The pointers are not owned:
// nothing here frees them, so the clips must outlive this object and its copies.
class SoundProperties {
 public:
  const std::vector<engine::AudioClip*>& GetFireSounds() const { return fireSounds; }
  void SetFireSounds(std::vector<engine::AudioClip*> value) { fireSounds = std::move(value); }
  const std::vector<engine::AudioClip*>& GetEmptySounds() const { return emptySounds; }
  void SetEmptySounds(std::vector<engine::AudioClip*> value) { emptySounds = std::move(value); }
  int FireSoundsCount() const { return static_cast<int>(fireSounds.size()); }
  int EmptySoundsCount() const { return static_cast<int>(emptySounds.size()); }
  // A uniformly drawn clip; null for an empty list.
  engine::AudioClip* GetRandomFireSound() const;
  engine::AudioClip* GetRandomEmptySound() const;

  template <class V>
  void Fields(V& v) {
    v("fireSounds", fireSounds);
    v("emptySounds", emptySounds);
  }

 private:
  std::vector<engine::AudioClip*> fireSounds;
  std::vector<engine::AudioClip*> emptySounds;
};

// Each effect can be left out: without muzzleFlash there is no flash, and without shellSpot or
// shellPrefab no shell is ejected.
struct FireEffectProperties {
  engine::Ref<engine::ParticleSystem> muzzleFlash;
  engine::Ref<engine::Transform> shellSpot;
  engine::Ref<engine::GameObject> shellPrefab;  // a template
  float shellEjectVelocity = 0;                 // force along the spot's forward
  // Multiplies a random turn into a torque, applied only above 0; at 0 the shell leaves without
  // added spin.
  float shellEjectSpin = 0;
  // Set on the shell outright, so it replaces the template's own scale and does not multiply it.
  engine::Vector3 shellScale{1, 1, 1};

  template <class V>
  void Fields(V& v) {
    v("muzzleFlash", muzzleFlash);
    v("shellSpot", shellSpot);
    v("shellPrefab", shellPrefab);
    v("shellEjectVelocity", shellEjectVelocity);
    v("shellEjectSpin", shellEjectSpin);
    v("shellScale", shellScale);
  }
};

class WeaponShootingSystem : public engine::Behaviour, public IWeaponAttack {
 public:
  // Single, Queue and Free all go on firing while the button is held; Snipe fires on release. The
  // numbers are positions in the name table at the end, so the order must match there.
  enum class Mode { Single = 0, Queue = 1, Free = 2, Snipe = 3 };
  enum class BulletType { RayBullet = 0, PhysicsBullet = 1 };

  // Shells go back to the pool after this long.
  static constexpr float kShellLifetime = 5;

  bool IsAttacking() const override { return isShooting; }
  void IsAttacking(bool value) { isShooting = value; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Meant to run once per enabled component. An override has to wait somewhere on every path of
  // its loop, or the frame never ends.
  virtual engine::Routine ShootingProcessing();
  virtual void DoShoot();
  virtual void RayBulletShootingProcess();
  virtual void PhysicsBulletShootingProcess();
  virtual void SendDamage(engine::Transform* target, int damage);
  virtual void SendDamage(OVFramework::Framework::Runtime::HitInfo& hitInfo);

  // The level lets it shoot and no switch is in progress.
  bool CanShoot() const { return _canShoot && !switching; }
  bool Switching() const { return switching; }
  // Read at the top of each pass of the loop, so it blocks the next trigger pull; a burst already
  // under way still finishes.
  void SetSwitching(bool value) { switching = value; }
  // Returned by reference so that others can subscribe. It is raised at the end of DoShoot, once
  // per call and not per pellet.
  engine::Event<>& Shoted() { return shoted; }
  void StopZoom();
  // Acts only on an empty magazine with no reload running, so calling it after every shot costs
  // little.
  void CheckAmmo();
  void AddImpulse(engine::Rigidbody* body, const engine::Vector3& point);
  void AttackParticleEffect();
  void EjectShell();
  void PlayFireSound();
  void PlayEmptySound();

  Mode GetMode() const { return fireMode; }
  void SetMode(Mode value) { fireMode = value; }
  BulletType GetBulletType() const { return bulletType; }
  void SetBulletType(BulletType value) { bulletType = value; }
  engine::Transform* GetFirePoint() const { return firePoint.get(); }
  void SetFirePoint(engine::Transform* value) { firePoint = value; }
  engine::Transform* GetMuzzle() const { return muzzle.get(); }
  void SetMuzzle(engine::Transform* value) { muzzle = value; }
  engine::GameObject* GetBullet() const { return bullet.get(); }
  void SetBullet(engine::GameObject* value) { bullet = value; }
  RayBullet* GetRayBullet() const { return rayBullet; }
  void SetRayBullet(RayBullet* value) { rayBullet = value; }
  PhysicsBullet* GetPhysicsBullet() const { return physicsBullet.get(); }
  void SetPhysicsBullet(PhysicsBullet* value) { physicsBullet = value; }
  float GetDelay() const { return delay; }
  // A running loop keeps the delay it copied at its start, so a new value counts from the next
  // time the component is enabled. Awake replaces it whenever the weapon has a positive fire rate.
  void SetDelay(float value) { delay = value; }
  int GetFixedQueueCount() const { return queueCount; }
  // The length of a burst in Queue mode. At 0 or below the burst loop does not run and the weapon
  // does not fire in that mode.
  void SetFixedQueueCount(int value) { queueCount = value; }
  float GetFireImpulse() const { return fireImpulse; }
  void SetFireImpulse(float value) { fireImpulse = value; }
  float GetFireRange() const { return fireRange; }
  void SetFireRange(float value) { fireRange = value; }
  const FireEffectProperties& GetFireEffects() const { return fireEffects; }
  void SetFireEffects(const FireEffectProperties& value) { fireEffects = value; }
  const SoundProperties& GetSoundProperties() const { return soundProperties; }
  void SetSoundProperties(const SoundProperties& value) { soundProperties = value; }
  SpreadProperties* GetSpreadProperties() const { return spreadProperties; }
  void SetSpreadProperties(SpreadProperties* value) { spreadProperties = value; }

  // Holds what is set up per weapon. Component references found in Awake and the running state are
  // left out, as they are rebuilt when the object comes to life.
  template <class V>
  void Fields(V& v) {
    v("fireMode", fireMode);
    v("bulletType", bulletType);
    v("firePoint", firePoint);
    v("muzzle", muzzle);
    v("physicsBullet", physicsBullet);
    v("rayBullet", rayBullet);
    v("bullet", bullet);
    v("delay", delay);
    v("queueCount", queueCount);
    v("fireImpulse", fireImpulse);
    v("fireRange", fireRange);
    v("soundProperties", soundProperties);
    v("fireEffects", fireEffects);
    v("spreadProperties", spreadProperties);
    v("weapon", weapon);
  }

 private:
  bool FireInput() const;
  bool MagazineEmpty() const;
  bool IsReloading() const;
  bool IsActiveWeapon() const;
  IInventory* Inventory() const;
  WeaponID* Identity() const;
  void SpawnTracer(bool hit, const engine::Vector3& point, const engine::Vector3& direction);
  int Damage() const;

  Mode fireMode = Mode::Single;
  BulletType bulletType = BulletType::RayBullet;
  // Rays start here, and spread and pellet scatter turn it.
  engine::Ref<engine::Transform> firePoint;
  // Tracers and projectiles start here, so what the player sees leaves the barrel even though the
  // ray does not.
  engine::Ref<engine::Transform> muzzle;
  engine::Ref<PhysicsBullet> physicsBullet;  // template
  // A plain pointer that is not owned; while it is null, ray shots are skipped with a warning.
  RayBullet* rayBullet = nullptr;
  engine::Ref<engine::GameObject> bullet;  // tracer template; none: no tracers
  float delay = 0.25f;                     // s between shots, from the fire rate at creation
  int queueCount = 3;
  // Used in two ways: as the launch impulse of a projectile and as the velocity change given to a
  // body hit by a ray.
  float fireImpulse = 0;
  // The length of the ray: anything farther away counts as a miss, and the tracer flies straight
  // on.
  float fireRange = 100;  // m
  SoundProperties soundProperties;
  FireEffectProperties fireEffects;
  SpreadProperties* spreadProperties = nullptr;
  engine::Ref<::Weapon> weapon;
  bool isShooting = false;
  engine::RoutineHandle shootingProcessing;
  engine::Ref<IWeaponReloading> weaponReloading;
  engine::Ref<IWeaponAnimator> weaponAnimator;
  engine::Ref<UI::Crosshair> crosshair;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<FPCameraZoom> cameraZoom;  // none on weapons without a sight
  // Starts true, so a weapon can fire before the first level state arrives; after that the state
  // decides.
  bool _canShoot = true;
  bool switching = false;
  // Holds the callback that writes _canShoot, and is released in OnDisable.
  engine::Subscription levelSubscription;
  engine::Event<> shoted;
};

}  // namespace Ferrox::Runtime

// Names by position: Snipe has the value 3 and is the fourth entry.
template <>
struct engine::EnumNames<Ferrox::Runtime::WeaponShootingSystem::Mode> {
  static constexpr std::string_view names[] = {"Single", "Queue", "Free", "Snipe"};
};
template <>
struct engine::EnumNames<Ferrox::Runtime::WeaponShootingSystem::BulletType> {
  static constexpr std::string_view names[] = {"RayBullet", "PhysicsBullet"};
};
