/*
 * Runs the trigger, the shot and what follows it. A coroutine started in OnEnable polls the input
 * every pass, and when a shot is due DoShoot sends out a ray or a projectile, takes a round from
 * the reloading component, plays the effects and raises the shot event. After the shot delay
 * CheckAmmo starts a reload or, failing that, switches weapons. Awake has to find the components
 * and set the delay before the coroutine starts, because the loop copies the delay once. Update
 * runs beside the loop and drives the attack animation of the Free mode.
 */
#include "game/gameplay/weapons/WeaponShootingSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "game/core/App.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/player/FPCameraZoom.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/Crosshair.h"
#include "game/gameplay/weapons/DecalHelper.h"
#include "game/gameplay/weapons/HitZoneLink.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/IWeaponAnimator.h"
#include "game/gameplay/weapons/IWeaponReloading.h"
#include "game/gameplay/weapons/LevelLink.h"
#include "game/gameplay/weapons/PhysicsBullet.h"
#include "game/gameplay/weapons/PlayerLink.h"
#include "game/gameplay/weapons/RayBullet.h"
#include "game/gameplay/weapons/SpreadProperties.h"
#include "game/gameplay/weapons/WeaponInput.h"
#include "game/gameplay/weapons/WeaponShootingBullet.h"
#include "game/model/Weapon.h"

namespace Ferrox::Runtime {

using OVFramework::Framework::App;
using OVFramework::Framework::Audio::AudioSourceExtension;
using OVFramework::Framework::Runtime::HitInfo;

namespace {

engine::AudioClip* RandomOf(const std::vector<engine::AudioClip*>& clips) {
  // An empty list has no valid index, so it gives null and the caller passes that on as "no clip".
  if (clips.empty()) return nullptr;
  return clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

engine::AudioClip* SoundProperties::GetRandomFireSound() const { return RandomOf(fireSounds); }
engine::AudioClip* SoundProperties::GetRandomEmptySound() const { return RandomOf(emptySounds); }

void WeaponShootingSystem::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  weaponReloading = GetComponent<IWeaponReloading>();
  weaponAnimator = GetComponent<IWeaponAnimator>();
  crosshair = GetComponent<UI::Crosshair>();
  cameraZoom = GetComponent<FPCameraZoom>();
  if (spreadProperties) spreadProperties->Initialize(firePoint.get());
  // A weapon already assigned through the fields wins; the component lookup is the fallback.
  if (!weapon) weapon = GetComponent<::Weapon>();
  WeaponData* data = weapon ? weapon->Data() : nullptr;
  if (!data) {
    engine::Log::Warning("{}: no weapon data; the shot delay stays {} s", gameObject().Name(), delay);
    return;
  }
  // The rate is in shots per second and the delay is its inverse: a rate of 8 gives 0.125 s
  // between shots.
  float rate = data->ParamsMod().FireRate();
  // A rate of 0 would make an endless wait after the first shot.
  if (rate > 0)
    delay = 1.0f / rate;
  else
    engine::Log::Warning("{}: fire rate {} ignored; the shot delay stays {} s", gameObject().Name(), rate,
                         delay);
}

void WeaponShootingSystem::OnEnable() {
  // The lambda captures this, so the subscription must not outlive the component's active time;
  // OnDisable resets it. Any state other than PLAYING blocks the trigger.
  levelSubscription =
      LevelLink::OnStateChanged([this](GameState state) { _canShoot = state == GameState::PLAYING; });
  // Guards against a second loop, which would read the same trigger and double the shots.
  if (!shootingProcessing.IsRunning()) shootingProcessing = StartRoutine(ShootingProcessing());
}

void WeaponShootingSystem::OnDisable() {
  levelSubscription.Reset();
  if (shootingProcessing.IsRunning()) StopRoutine(shootingProcessing);
  shootingProcessing.Reset();
}

// A holder among the parents takes precedence over the player's inventory. The result can be null,
// and callers test for it.
IInventory* WeaponShootingSystem::Inventory() const {
  if (auto* holder = GetComponentInParent<IInventory>(true)) return holder;
  return PlayerLink::Inventory();
}

WeaponID* WeaponShootingSystem::Identity() const { return weapon ? weapon->ID() : nullptr; }

bool WeaponShootingSystem::MagazineEmpty() const {
  // A weapon without a reloading component counts as empty, so the loop does not fire it.
  return !weaponReloading || weaponReloading->BulletsIsEmpty();
}

bool WeaponShootingSystem::IsReloading() const { return weaponReloading && weaponReloading->IsReloading(); }

bool WeaponShootingSystem::IsActiveWeapon() const {
  IInventory* inventory = Inventory();
  // A weapon outside any holder (a test rig, a turret) fires on its own.
  return !inventory || SameWeapon(inventory->GetActiveWeaponID(), Identity());
}

// The button works with or without a target. Automatic fire also needs the setting to be on and a
// crosshair whose goal is in range.
bool WeaponShootingSystem::FireInput() const {
  if (WeaponInput::Held(WeaponInput::Fire)) return true;
  return App::AutoShot() && crosshair && crosshair->GoalInRange();
}

// Read anew for each hit, so a change in the effective parameters shows at once. Without weapon
// data a hit deals 0.
int WeaponShootingSystem::Damage() const {
  WeaponData* data = weapon ? weapon->Data() : nullptr;
  return data ? data->ParamsMod().Damage() : 0;
}

void WeaponShootingSystem::Update() {
  // The Free branch of the loop leaves the attack animation alone while firing, so it is kept up
  // here frame by frame. The other modes pulse it around each shot instead.
  if (CanShoot() && fireMode == Mode::Free && !IsReloading() && weaponAnimator) {
    bool held = WeaponInput::Held(WeaponInput::Fire);
    // Button held with rounds left gives 1. Button held on an empty magazine gives neither call,
    // so the animator keeps its value. Button released gives 1 while automatic fire tracks a
    // target and has rounds, and -1 otherwise.
    bool wanted =
        held ? !MagazineEmpty() : App::AutoShot() && crosshair && crosshair->Tracked() && !MagazineEmpty();
    if (wanted)
      weaponAnimator->SetAttack(1);
    else if (!held)
      weaponAnimator->SetAttack(-1);
  }
  // Stands outside the condition above so that the player's reload state is also updated while
  // shooting is blocked or in another mode.
  PlayerLink::SetReloading(IsReloading());
}

// Endless loop, ended from outside by OnDisable. A pass deals with at most one shot, burst or
// empty click and then waits for the next frame, so conditions are read afresh each time.
engine::Routine WeaponShootingSystem::ShootingProcessing() {
  // The delay is taken once per start of the loop, as the loop's wait.
  const float wait = delay;
  // zooming means a sniper shot is pending until the button is released. actioned means the
  // current press has been answered already; it holds back a second zoom and a repeated empty
  // click until release.
  bool zooming = false;
  bool actioned = false;
  while (true) {
    if (!CanShoot()) {
      // The wait must come before continue: without it a blocked weapon would spin here and never
      // give the frame back.
      co_await engine::Wait::NextFrame();
      continue;
    }
    if (!IsReloading() && IsActiveWeapon()) {
      if (!MagazineEmpty()) {
        switch (fireMode) {
          case Mode::Free:
            if (FireInput()) {
              DoShoot();
              // The ammo check follows the wait, so an automatic reload or weapon switch starts
              // only once the last shot has had its full delay.
              co_await engine::Wait::Seconds(wait);
              CheckAmmo();
            }
            break;
          case Mode::Single:
            if (FireInput()) {
              // The attack is switched on for the rest of this frame and off again after it, one
              // pulse per shot. Since FireInput reads a held button, holding it repeats the shot
              // after each delay.
              if (weaponAnimator) weaponAnimator->SetAttack(1);
              DoShoot();
              co_await engine::Wait::EndOfFrame();
              if (weaponAnimator) weaponAnimator->SetAttack(-1);
              co_await engine::Wait::Seconds(wait);
              CheckAmmo();
            }
            break;
          case Mode::Queue:
            if (FireInput()) {
              // The magazine is tested before each round, so a burst of 3 with 2 rounds left stops
              // after 2. The trigger is not read again, and a burst once begun runs on after
              // release. The delay follows every round: at 0.1 s three rounds take at least 0.3 s.
              for (int i = 0; i < queueCount && !MagazineEmpty(); ++i) {
                DoShoot();
                if (weaponAnimator) weaponAnimator->SetAttack(1);
                co_await engine::Wait::EndOfFrame();
                if (weaponAnimator) weaponAnimator->SetAttack(-1);
                co_await engine::Wait::Seconds(wait);
                CheckAmmo();
              }
            }
            break;
          case Mode::Snipe:
            // Holding the button aims and releasing it fires, so this branch reads the raw button
            // and ignores automatic fire.
            if (WeaponInput::Pressed(WeaponInput::Fire) || WeaponInput::Held(WeaponInput::Fire)) {
              // actioned is tested too because cancelling clears zooming while the button may
              // still be down; with zooming alone the sight would open again on the next frame.
              if (!zooming && !actioned) {
                zooming = actioned = true;
                if (crosshair) crosshair->SetPreset(UI::Crosshair::Preset::Dot);
                if (auto* zoom = cameraZoom.get()) zoom->StartZoom();
              }
              if (WeaponInput::Pressed(WeaponInput::CancelSight)) {
                // With zooming cleared the later release skips the shot, so cancelling costs no
                // round.
                zooming = false;
                StopZoom();
              }
            } else if (WeaponInput::Released(WeaponInput::Fire)) {
              // The view is restored before the shot and also after a cancelled aim, where
              // repeating it changes nothing the player should see.
              if (crosshair) crosshair->SetPreset(UI::Crosshair::Preset::Default);
              if (auto* zoom = cameraZoom.get()) zoom->StopZoom();
              if (zooming) {
                zooming = false;
                DoShoot();
                if (weaponAnimator) weaponAnimator->SetAttack(1);
                co_await engine::Wait::EndOfFrame();
                if (weaponAnimator) weaponAnimator->SetAttack(-1);
                co_await engine::Wait::Seconds(wait);
                CheckAmmo();
              }
              actioned = false;
            }
            break;
        }
      } else if (WeaponInput::Pressed(WeaponInput::Fire) || WeaponInput::Held(WeaponInput::Fire)) {
        // A pull on an empty magazine asks for a reload first. Only if none starts does the empty
        // sound play, and then once per press, as actioned stays set until release.
        bool started = weaponReloading && weaponReloading->TryReload();
        if (!started && !actioned) {
          AudioSourceExtension::PlayOneShotExt(audioSource.get(), soundProperties.GetRandomEmptySound());
          if (weaponAnimator) weaponAnimator->SetAttack(0);
          co_await engine::Wait::EndOfFrame();
          if (weaponAnimator) weaponAnimator->SetAttack(-1);
          actioned = true;
        }
      }
    }
    // Clears the mark for every mode, so the next press on an empty magazine can click again.
    if (WeaponInput::Released(WeaponInput::Fire)) actioned = false;
    co_await engine::Wait::NextFrame();
  }
}

void WeaponShootingSystem::StopZoom() {
  // Only the Snipe mode swaps the crosshair for a dot, so only there is it put back.
  if (fireMode == Mode::Snipe && crosshair) crosshair->SetPreset(UI::Crosshair::Preset::Default);
  if (auto* zoom = cameraZoom.get()) zoom->StopZoom();
}

// The order matters: spread is applied before the bullet leaves and reset after it, and the event
// comes last, so listeners find the round already taken off. Callers check for an empty magazine
// beforehand, since this method does not.
void WeaponShootingSystem::DoShoot() {
  if (spreadProperties && weaponAnimator) spreadProperties->ApplySpread(weaponAnimator->GetActiveState());
  if (bulletType == BulletType::PhysicsBullet)
    PhysicsBulletShootingProcess();
  else
    RayBulletShootingProcess();
  AudioSourceExtension::PlayOneShotExt(audioSource.get(), soundProperties.GetRandomFireSound());
  if (weaponReloading) weaponReloading->BulletSubtraction();
  AttackParticleEffect();
  if (spreadProperties) spreadProperties->ResetRotation();
  shoted();
}

void WeaponShootingSystem::RayBulletShootingProcess() {
  engine::Transform* point = firePoint.get();
  if (!rayBullet || !point) {
    engine::Log::Warning("{}: no hit-scan bullet or fire point; shot skipped", gameObject().Name());
    return;
  }
  // At least one ray is cast, so a pellet count of 0 or less still gives a normal shot.
  int pellets = std::max(1, rayBullet->GetNumberBullet());
  for (int i = 0; i < pellets; ++i) {
    // The rotation is set and not added, so pellets scatter around the same axis and do not drift.
    // A single bullet keeps the rotation the fire point has. Origin and forward must be read after
    // this.
    if (pellets > 1)
      point->SetLocalRotation(
          SpreadProperties::GetSpreadRotation(-rayBullet->GetVariance(), rayBullet->GetVariance()));
    engine::Vector3 origin = point->Position();
    engine::Vector3 forward = point->Forward();
    engine::RaycastHit hit;
    bool hitSomething =
        engine::Physics::Raycast(origin, forward, hit, fireRange, engine::Physics::kAllLayers);
    if (hitSomething) {
      // Damage and decals go to the collider that was struck; the hit's own transform serves when
      // there is no collider.
      engine::Transform* target = hit.collider ? &hit.collider->transform() : hit.transform;
      HitInfo info;
      info.Damage = Damage();
      info.HitTransfrom = target;
      info.HitPoint = hit.point;
      info.HitFrom = point;
      info.FirePoint = origin;
      info.Force = fireImpulse;
      SendDamage(info);
      if (DecalProperties* decals = rayBullet->GetDecalProperties()) {
        const DecalProperty& row = DecalHelper::GetDecalPropertyBySurface(decals, hit);
        // Decal and sound are drawn separately, and either may be missing for a surface without
        // stopping the other.
        if (engine::GameObject* decal = row.GetRandomDecal())
          DecalHelper::SpawnDecal(*decal, hit.point, hit.normal, target);
        if (engine::AudioClip* sound = row.GetRandomSound())
          AudioSourceExtension::PlayClipAtPointEx(audioSource.get(), sound, hit.point);
      }
      // Runs per pellet while the fire point still has that pellet's rotation, so 8 pellets on one
      // body push it 8 times, each along its own line.
      AddImpulse(hit.rigidbody, hit.point);
    }
    SpawnTracer(hitSomething, hit.point, forward);
  }
  // Brings the fire point back to straight ahead, so the last pellet's angle does not carry over
  // into the next shot.
  if (pellets > 1) point->SetLocalRotation(engine::Quaternion::identity);
}

void WeaponShootingSystem::SpawnTracer(bool hit, const engine::Vector3& point,
                                       const engine::Vector3& direction) {
  engine::GameObject* tracerTemplate = bullet.get();
  engine::Transform* from = muzzle.get();
  if (!tracerTemplate || !from) return;
  // The ray starts at the fire point but the tracer at the muzzle, so on a hit it is turned toward
  // the hit point. The target is set after Spawn because spawning resets the bullet to straight
  // flight.
  engine::GameObject* copy = engine::PoolManager::Spawn(*tracerTemplate, from->Position(), from->Rotation());
  if (!copy) return;
  auto* tracer = copy->GetComponent<WeaponShootingBullet>();
  if (!tracer) return;
  if (hit)
    tracer->SetTarget(point);
  else
    tracer->SetForward(direction);
}

// Launches bodies from the muzzle and casts no ray, so no damage is dealt here at the moment of
// firing.
void WeaponShootingSystem::PhysicsBulletShootingProcess() {
  PhysicsBullet* projectile = physicsBullet.get();
  engine::Transform* from = muzzle.get();
  if (!projectile || !from) {
    engine::Log::Warning("{}: no projectile template or muzzle; shot skipped", gameObject().Name());
    return;
  }
  int count = std::max(1, projectile->GetNumberBullet());
  for (int i = 0; i < count; ++i) {
    if (count > 1)
      from->SetLocalRotation(
          SpreadProperties::GetSpreadRotation(-projectile->GetVariance(), projectile->GetVariance()));
    engine::GameObject* copy =
        engine::PoolManager::Spawn(projectile->gameObject(), from->Position(), from->Rotation());
    // A failed spawn loses this one projectile; the rest of the salvo still goes out.
    if (!copy) continue;
    if (auto* body = copy->GetComponent<engine::Rigidbody>())
      body->AddForce(from->Forward() * fireImpulse, engine::ForceMode::Impulse);
  }
}

void WeaponShootingSystem::SendDamage(HitInfo& hitInfo) {
  engine::Transform* target = hitInfo.HitTransfrom.get();
  if (!target) return;
  // Health components and hit zones are separate routes. A target that has both receives damage
  // through both.
  if (auto* health = target->GetComponent<IHealth>()) {
    engine::Log::Debug("Health {}", target->Name());
    health->TakeDamage(hitInfo.Damage);
    if (crosshair) crosshair->PlayHitEffect();
  }
  // Life is tested before the damage is applied, so the hit that kills still shows the hit effect
  // and a hit on a dead target does not.
  if (HitZoneLink::IsAlive(target) && HitZoneLink::ApplyDamage(target, hitInfo) && crosshair)
    crosshair->PlayHitEffect();
}

// The short form without hit details: it gives no crosshair feedback and passes the damage on
// without testing for life.
void WeaponShootingSystem::SendDamage(engine::Transform* target, int damage) {
  if (!target) return;
  if (auto* health = target->GetComponent<IHealth>()) {
    engine::Log::Debug("Health {}", target->Name());
    health->TakeDamage(damage);
  }
  HitZoneLink::ApplyDamage(target, damage);
}

void WeaponShootingSystem::AddImpulse(engine::Rigidbody* body, const engine::Vector3& point) {
  engine::Transform* from = firePoint.get();
  // Kinematic bodies do not respond to forces, so they are left out.
  if (!body || !from || body->IsKinematic()) return;
  body->AddForceAtPosition(from->Forward() * fireImpulse, point, engine::ForceMode::VelocityChange);
}

void WeaponShootingSystem::AttackParticleEffect() {
  if (auto* flash = fireEffects.muzzleFlash.get()) flash->Play();
  EjectShell();
}

void WeaponShootingSystem::EjectShell() {
  engine::Transform* spot = fireEffects.shellSpot.get();
  engine::GameObject* shellTemplate = fireEffects.shellPrefab.get();
  if (!spot || !shellTemplate) return;
  // Shells stay in the world rather than under the fire point, so turning the camera does not drag
  // a falling body along.
  engine::GameObject* shell = engine::PoolManager::Spawn(*shellTemplate, spot->Position(), spot->Rotation());
  if (!shell) return;
  shell->transform().SetLocalScale(fireEffects.shellScale);
  if (auto* body = shell->GetComponent<engine::Rigidbody>()) {
    // A shell from the pool may still carry the speed and spin of its last use, which would add to
    // the new ejection.
    body->SetVelocity({});
    body->SetAngularVelocity({});
    body->AddForce(spot->Forward() * fireEffects.shellEjectVelocity, engine::ForceMode::Force);
    if (fireEffects.shellEjectSpin > 0) {
      // The sign turns the spin either way with about even odds.
      float sign = engine::Random::Value() > 0.5f ? -1.0f : 1.0f;
      body->AddTorque(engine::Random::RotationUniform().EulerAngles() * fireEffects.shellEjectSpin * sign,
                      engine::ForceMode::Acceleration);
    }
  }
  engine::PoolManager::Despawn(shell, kShellLifetime);
}

void WeaponShootingSystem::CheckAmmo() {
  // Read left to right: nothing to do while rounds remain or a reload runs, and TryReload is
  // called only when both tests fail. If it starts a reload the weapon stays in hand; the code
  // below is reached with an empty magazine and no reload.
  if (!weaponReloading || !weaponReloading->BulletsIsEmpty() || weaponReloading->IsReloading() ||
      weaponReloading->TryReload())
    return;
  IInventory* inventory = Inventory();
  if (!inventory) return;
  WeaponID* self = Identity();
  // A picked-up weapon gives way to the one held before it, if there is one.
  if (self && self->IsPicked() && inventory->GetLastWeaponID()) {
    inventory->ActivateWeapon(inventory->GetLastWeaponID());
    return;
  }
  auto* user = App::User();
  WeaponData* secondary = user ? user->SecondaryWeapon() : nullptr;
  WeaponData* mine = weapon ? weapon->Data() : nullptr;
  // Both the data and the identity are compared, so an empty secondary weapon does not switch to
  // itself. With no other weapon to offer, the current one stays active.
  if (secondary && secondary != mine && secondary->Weapon() && !SameWeapon(secondary->Weapon(), self))
    inventory->ActivateWeapon(secondary->Weapon());
}

// Plays a shot sound without firing or taking a round.
void WeaponShootingSystem::PlayFireSound() {
  AudioSourceExtension::PlayOneShotExt(audioSource.get(), soundProperties.GetRandomFireSound());
}

void WeaponShootingSystem::PlayEmptySound() {
  AudioSourceExtension::PlayOneShotExt(audioSource.get(), soundProperties.GetRandomEmptySound());
}

}  // namespace Ferrox::Runtime
