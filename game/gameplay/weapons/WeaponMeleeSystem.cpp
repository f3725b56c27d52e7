/*
 * Runs a melee swing as a timed routine that ends in a single ray. Update starts DoAttack when no
 * attack holds the lock; the routine sets the lock and its timer, waits for the hit moment, then
 * passes the hit to damage, decal and push in turn. Update alone times the lock out, so a miss
 * costs the same delay as a hit.
 */
#include "game/gameplay/weapons/WeaponMeleeSystem.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/DecalHelper.h"
#include "game/gameplay/weapons/IWeaponAnimator.h"
#include "game/gameplay/weapons/PoolManager.h"
#include "game/gameplay/weapons/WeaponInput.h"

namespace Ferrox::Runtime {

using OVFramework::Framework::Audio::AudioSourceExtension;

void WeaponMeleeSystem::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  weaponAnimator = GetComponent<IWeaponAnimator>();
  specialKey = specialAttackKey.empty() ? std::nullopt : engine::ParseKeyCode(specialAttackKey);
  if (!specialAttackKey.empty() && !specialKey)
    engine::Log::Warning("{}: unknown special attack key '{}'", gameObject().Name(), specialAttackKey);
}

void WeaponMeleeSystem::Update() {
  if (isAttacking) {
    // With the defaults the ray is cast at about 0.2 s and the lock opens at 0.5 s. A hitTime
    // longer than the delay would let a second swing start before the first has landed.
    if (engine::Time::GameTime() - delayTimer >= currentDelay) isAttacking = false;
    return;
  }
  if (WeaponInput::Pressed(WeaponInput::Fire)) {
    if (weaponAnimator) weaponAnimator->SetAttack(1);
    StartRoutine(DoAttack(normalAttack));
  } else if (specialKey && engine::Input::GetKeyDown(*specialKey)) {
    if (weaponAnimator) weaponAnimator->SetAttack(2);
    StartRoutine(DoAttack(specialAttack));
  }
}

// The properties are taken by value, so the routine keeps its own copy across the waits and a
// setter called mid-swing affects the next attack.
engine::Routine WeaponMeleeSystem::DoAttack(AttackProperties p) {
  isAttacking = true;
  delayTimer = engine::Time::GameTime();
  currentDelay = p.delay;
  co_await engine::Wait::EndOfFrame();
  if (weaponAnimator) weaponAnimator->SetAttack(-1);
  co_await engine::Wait::Seconds(p.hitTime);
  // Read after the waits, so the ray follows where the weapon points at the hit moment, not where
  // the swing began.
  engine::Transform* point = attackPoint ? attackPoint.get() : &transform();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(point->Position(), point->Forward(), hit, p.range,
                                engine::Physics::kAllLayers))
    co_return;
  engine::Log::Debug("{}", hit.collider ? hit.collider->Name() : std::string("?"));
  SendDamage(hit, p.damage);
  // The impact sound comes from the decal row, so without decal properties a hit is silent but
  // still damages and pushes.
  if (decalProperties) {
    const DecalProperty& row = DecalHelper::GetDecalPropertyBySurface(decalProperties, hit);
    if (engine::GameObject* decal = row.GetRandomDecal())
      PoolManager::Instantiate(*decal, hit.point, engine::Quaternion::LookRotation(hit.normal));
    AudioSourceExtension::PlayOneShotExt(audioSource.get(), row.GetRandomSound());
  }
  if (hit.rigidbody && !hit.rigidbody->IsKinematic())
    hit.rigidbody->AddForceAtPosition(point->Forward() * p.impulse, hit.point, engine::ForceMode::Force);
}

void WeaponMeleeSystem::SendDamage(const engine::RaycastHit& hit, int damage) {
  engine::Transform* t = hit.collider ? &hit.collider->transform() : hit.transform;
  if (!t) return;
  // Health is looked up on the root, so a hit on a child collider such as a limb counts against
  // the whole object.
  if (auto* health = t->Root().GetComponent<IHealth>()) health->TakeDamage(damage);
}

}  // namespace Ferrox::Runtime
