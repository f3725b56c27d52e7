/*
 * Runs the grenade from fuse to removal as one routine started on enable. When the fuse ends, the
 * blast looks up a row for each collider in reach and passes its damage to the hit zone and its
 * force to the attached body. Shake, effect, sound and ground mark follow once. The object
 * outlives the blast because its own audio source and effect are still playing.
 */
#include "game/gameplay/weapons/Grenade.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Objects.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/player/ShakeCamera.h"
#include "game/gameplay/weapons/DecalHelper.h"
#include "game/gameplay/weapons/HitZoneLink.h"
#include "game/gameplay/weapons/PoolManager.h"
#include "game/gameplay/weapons/WeaponShake.h"

namespace Ferrox::Runtime {

using OVFramework::Framework::Audio::AudioSourceExtension;

void Grenade::Awake() { audioSource = GetComponent<engine::AudioSource>(); }

void Grenade::OnEnable() { StartDelay(delay); }

// The returned handle lets the caller stop the fuse before it runs out.
engine::RoutineHandle Grenade::StartDelay(float fuse) { return StartRoutine(Fuse(fuse)); }

// Without a table the answer is Empty, so callers can use the row unchecked.
const ExplosionProperty& Grenade::GetProjectileExplosion(float distance) const {
  return explosionProperties ? explosionProperties->Find(distance) : ExplosionProperty::Empty;
}

engine::Routine Grenade::Fuse(float fuse) {
  // Cleared at each start, so an object enabled again does not still report its last blast.
  exploded = false;
  co_await engine::Wait::Seconds(fuse);
  if (auto* visible = grenadeObject.get()) visible->SetActive(false);
  Explosion();
  // The sounds and the effect overlap, so the longest counts and not the sum: 2 s of effect and a
  // 3.5 s sound wait 3.5 s.
  float wait = 0;
  if (auto* effect = explosionEffect.get()) wait = std::max(wait, effect->Duration());
  if (explosionSound) wait = std::max(wait, explosionSound->Length());
  if (auto* source = audioSource.get(); source && source->Clip())
    wait = std::max(wait, source->Clip()->Length());
  co_await engine::Wait::Seconds(wait);
  // Gone at the end of this frame, still hidden.
  engine::Destroy(&gameObject());
}

void Grenade::Explosion() {
  exploded = true;
  engine::Vector3 center = transform().Position();
  for (engine::Collider* collider : engine::Physics::OverlapSphere(center, radius, explosionLayer)) {
    if (!collider) continue;
    engine::Transform& t = collider->transform();
    // The distance runs to the collider's transform position, not its nearest surface. A large
    // collider can touch a 1.25 m sphere while its position is 1.6 m away, so bands beyond the
    // radius can still be used.
    const ExplosionProperty& row = GetProjectileExplosion((t.Position() - center).Magnitude());
    // Without a living zone this does nothing, yet the body below is still pushed.
    HitZoneLink::ApplyDamage(&t, row.GetDamage());
    // The grenade's own body is left out, so the blast does not throw the grenade itself.
    if (auto* body = collider->AttachedRigidbody(); body && &body->gameObject() != &gameObject())
      body->AddExplosionForce(row.GetImpulse(), center, radius, row.GetUpwardsModifier(),
                              engine::ForceMode::Impulse);
  }
  WeaponShake::Add(ShakeCamera::ExplosionShakeProperties());
  if (auto* effect = explosionEffect.get()) effect->Play();
  AudioSourceExtension::PlayOneShotExt(audioSource.get(), explosionSound);
  engine::RaycastHit hit;
  // The probe is as long as the radius: at the default, a burst more than 1.25 m above the ground
  // leaves no mark and plays no surface sound.
  if (engine::Physics::Raycast(center, engine::Vector3::down, hit, radius,
                               engine::Physics::kDefaultRaycastLayers,
                               engine::QueryTriggerInteraction::Ignore)) {
    const DecalProperty& row = DecalHelper::GetDecalPropertyBySurface(decalProperties, hit);
    // A row may have no decals or no sounds, which gives null; the two are tested apart so that
    // one can work without the other.
    if (engine::GameObject* decal = row.GetRandomDecal())
      PoolManager::Instantiate(*decal, hit.point, engine::Quaternion::LookRotation(hit.normal));
    if (engine::AudioClip* sound = row.GetRandomSound())
      AudioSourceExtension::PlayOneShotExt(audioSource.get(), sound);
  }
}

}  // namespace Ferrox::Runtime
