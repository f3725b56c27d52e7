/*
 * Runs a throw as a timed routine behind a lock. Update starts DoAttack only while isAttacking is
 * false; the routine takes the lock, waits for the release moment, then copies the item and pushes
 * it. The lock is freed by Update's clock, not by the routine ending.
 */
#include "game/gameplay/weapons/ThrowingWeaponSystem.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/IWeaponAnimator.h"
#include "game/gameplay/weapons/WeaponInput.h"

namespace Ferrox::Runtime {

void ThrowingWeaponSystem::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  weaponAnimator = GetComponent<IWeaponAnimator>();
  specialKey = specialAttackKey.empty() ? std::nullopt : engine::ParseKeyCode(specialAttackKey);
}

void ThrowingWeaponSystem::Update() {
  if (isAttacking) {
    // With the default delay of 1 and hitTime of 0.3, the item leaves at about 0.3 s and the lock
    // opens at 1 s. The frame that opens it still returns, so a press on that frame is not taken.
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

engine::Routine ThrowingWeaponSystem::DoAttack(ThrowProperties p) {
  isAttacking = true;
  delayTimer = engine::Time::GameTime();
  currentDelay = p.delay;
  // The attack value set in Update stays in place until the frame ends, then -1 replaces it.
  co_await engine::Wait::EndOfFrame();
  if (weaponAnimator) weaponAnimator->SetAttack(-1);
  co_await engine::Wait::Seconds(p.hitTime);
  engine::GameObject* item = throwingItem.get();
  // Without an attack point the copy starts at this object; without a fire point it flies along
  // the attack point's forward.
  engine::Transform* at = attackPoint ? attackPoint.get() : &transform();
  engine::Transform* aim = firePoint ? firePoint.get() : at;
  if (!item) co_return;
  engine::GameObject* copy = engine::Instantiate(*item, at->Position(), at->Rotation());
  auto* body = copy ? copy->GetComponent<engine::Rigidbody>() : nullptr;
  if (!body) {
    engine::Log::Warning("{}: the thrown item has no rigidbody", gameObject().Name());
    co_return;
  }
  body->AddForce(aim->Forward() * p.impulse, engine::ForceMode::Impulse);
}

void ThrowingWeaponSystem::SendDamage(const engine::RaycastHit& hit, int damage) {
  engine::Transform* t = hit.collider ? &hit.collider->transform() : hit.transform;
  if (!t) return;
  if (auto* health = t->Root().GetComponent<IHealth>()) health->TakeDamage(damage);
}

}  // namespace Ferrox::Runtime
