/*
 * Takes one projectile from spawn to impact and back to the pool. The swept ray in FixedUpdate and
 * the physics callback both lead to Hit, where _explosioned lets only the first contact of a
 * flight count. Two routines can end the flight: StartDelay when nothing was hit, and
 * DisableTimeout after an impact, which cancels the first. Since copies are reused, OnEnable,
 * OnSpawned and OnDespawned must reset whatever a flight changes.
 */
#include "game/gameplay/weapons/PhysicsBullet.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/pool/PoolManager.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/DecalHelper.h"
#include "game/gameplay/weapons/HitZoneLink.h"
#include "game/gameplay/weapons/WeaponShake.h"

namespace Ferrox::Runtime {

using OVFramework::Framework::Audio::AudioSourceExtension;

void PhysicsBullet::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  _rigidbody = GetComponent<engine::Rigidbody>();
}

void PhysicsBullet::OnEnable() {
  // A reused copy may still hold the lifetime routine of its last flight, which would return it
  // too early.
  if (startDelay.IsRunning()) StopRoutine(startDelay);
  startDelay = StartRoutine(StartDelay(delay));
  // The old position belongs to the previous flight; a sweep from there would cross the level.
  // Until OnSpawned supplies a start, the first FixedUpdate only records where the bullet is.
  lastPositionValid = false;
}

void PhysicsBullet::OnSpawned() {
  // A copy that went back mid-flight would otherwise add the muzzle impulse to its old velocity.
  if (auto* body = _rigidbody.get()) {
    body->SetIsKinematic(false);
    body->SetVelocity({});
    body->SetAngularVelocity({});
    body->WakeUp();
  }
  _explosioned = false;
  // Starting the sweep at the spawn point lets the first physics step already detect a wall close
  // to the muzzle.
  lastPosition = transform().Position();
  lastPositionValid = true;
}

void PhysicsBullet::OnDespawned() {
  // Undoes the hiding and the sleep from DisableTimeout, so the next flight starts visible and
  // awake.
  if (auto* visible = bullet.get()) visible->SetActive(true);
  _explosioned = false;
  if (auto* body = _rigidbody.get()) body->WakeUp();
}

void PhysicsBullet::ReturnToPool() {
  // The check makes a second call harmless when the copy has already gone back.
  if (engine::PoolManager::IsSpawned(&gameObject())) engine::PoolManager::Despawn(&gameObject());
}

engine::Routine PhysicsBullet::StartDelay(float lifetime) {
  co_await engine::Wait::Seconds(lifetime);
  if (auto* body = _rigidbody.get()) body->SetIsKinematic(false);
  ReturnToPool();
}

engine::Routine PhysicsBullet::DisableTimeout(float wait) {
  // The lifetime could otherwise run out during the effects and cut them short.
  if (startDelay.IsRunning()) StopRoutine(startDelay);
  if (auto* visible = bullet.get()) visible->SetActive(false);
  if (auto* body = _rigidbody.get()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
    body->Sleep();
  }
  co_await engine::Wait::Seconds(wait);
  ReturnToPool();
}

bool PhysicsBullet::Ignored(const engine::GameObject& other) const {
  return std::find(ignoreTags.begin(), ignoreTags.end(), other.Tag()) != ignoreTags.end();
}

void PhysicsBullet::FixedUpdate() {
  engine::Vector3 now = transform().Position();
  if (_explosioned || !lastPositionValid) {
    lastPosition = now;
    lastPositionValid = true;
    return;
  }
  engine::Vector3 path = now - lastPosition;
  float length = path.Magnitude();
  engine::Vector3 from = lastPosition;
  // Stored before the early exits, so the next step always starts where this one ended.
  lastPosition = now;
  // A bullet at rest gives no direction, and dividing by a length near zero would spoil the ray. A
  // move from z = 0 to z = 0.6 gives direction (0, 0, 1) and a ray 0.6 long.
  if (length < 1e-4f) return;
  // Each step's path, so a body that moved past a thin wall within one step still meets it.
  for (const auto& hit :
       engine::Physics::RaycastAll(from, path / length, length, engine::Physics::kDefaultRaycastLayers,
                                   engine::QueryTriggerInteraction::Ignore)) {
    // The ray can start inside the bullet's own colliders, including those on child objects.
    if (!hit.collider || hit.collider->gameObject().GetComponentInParent<PhysicsBullet>(true) == this)
      continue;
    if (Ignored(hit.collider->gameObject())) continue;
    // The body is already past the surface, so it is moved back first: Explosion and the rocket's
    // sound take their centre from the transform.
    transform().SetPosition(hit.point);
    Hit(hit.collider, hit.point, hit.normal);
    return;
  }
}

void PhysicsBullet::OnCollisionEnter(const engine::Collision& collision) {
  if (_explosioned || !collision.gameObject || Ignored(*collision.gameObject)) return;
  // Used when the collision brings no contacts: the bullet's own position, with a normal facing
  // back along its flight.
  engine::Vector3 point = transform().Position(), normal = -transform().Forward();
  engine::Collider* surface = collision.collider;
  if (!collision.contacts.empty()) {
    point = collision.contacts.front().point;
    normal = collision.contacts.front().normal;
    if (collision.contacts.front().otherCollider) surface = collision.contacts.front().otherCollider;
  }
  Hit(surface, point, normal);
}

void PhysicsBullet::Hit(engine::Collider* collider, const engine::Vector3& point,
                        const engine::Vector3& normal) {
  if (_explosioned) return;
  float impactLength = 0;
  if (decalProperties) {
    const DecalProperty& row = DecalHelper::GetDecalPropertyBySurface(decalProperties, collider, point);
    if (engine::GameObject* decal = row.GetRandomDecal())
      DecalHelper::SpawnDecal(*decal, point, normal, nullptr);
    if (engine::AudioClip* sound = row.GetRandomSound()) {
      AudioSourceExtension::PlayClipAtPointEx(audioSource.get(), sound, point);
      impactLength = sound->Length();
    }
  }
  float explosionLength = 0, effectLength = 0;
  if (bulletType == BulletType::Rocket) {
    Explosion();
    WeaponShake::Add(explosionShake);
    if (explosionSound) {
      AudioSourceExtension::PlayClipAtPointEx(audioSource.get(), explosionSound, transform().Position());
      explosionLength = explosionSound->Length();
    }
    if (auto* effect = explosionEffect.get()) {
      effect->Play();
      effectLength = effect->Duration();
    }
  } else if (collider) {
    // A standard bullet hurts only a health component on the struck collider's own object; parents
    // are not searched.
    ApplyDamage(&collider->transform());
  }
  _explosioned = true;
  // The object must outlive its longest effect: an explosion sound of 1.2 s, an impact sound of
  // 0.4 s and particles of 2 s keep it for 2 s. With no effects the wait is 0.
  StartRoutine(DisableTimeout(std::max({explosionLength, impactLength, effectLength})));
}

// Damage is the full amount anywhere inside the radius, while the push is left to
// AddExplosionForce. The ignored tags are not consulted here; explosionLayer alone selects the
// targets.
void PhysicsBullet::Explosion() {
  engine::Vector3 center = transform().Position();
  for (engine::Collider* collider : engine::Physics::OverlapSphere(center, explosionRadius, explosionLayer)) {
    if (!collider) continue;
    engine::Transform& t = collider->transform();
    if (auto* health = t.GetComponent<IHealth>()) health->TakeDamage(damage);
    HitZoneLink::ApplyDamage(&t, damage);
    // The rocket's own body can lie inside the sphere and must not be thrown by its own blast.
    if (auto* body = collider->AttachedRigidbody(); body && &body->gameObject() != &gameObject())
      body->AddExplosionForce(explosionPower, center, explosionRadius, 1, engine::ForceMode::Impulse);
  }
}

void PhysicsBullet::ApplyDamage(engine::Transform* target) {
  if (!target) return;
  if (auto* health = target->GetComponent<IHealth>()) health->TakeDamage(damage);
}

}  // namespace Ferrox::Runtime
