/*
 * Fires a hit-scan weapon on a timer at a remembered target. Starting stores the target and
 * launches one coroutine; each round waits, checks the ammunition and casts a ray, and a hit then
 * leads to sound, ammunition count, damage, decal and push, in that order. A missing reload system
 * or bullet drops only its own effects.
 */
#include "game/gameplay/ai/AIAttackSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/ai/AIReloadSystem.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/DecalHelper.h"

namespace Ferrox::AI {

using engine::Vector3;
using OVFramework::Framework::Audio::AudioSourceExtension;

void AIAttackSystem::Awake() {
  audioSource.Reset(GetComponent<engine::AudioSource>());
  // A reload system already assigned wins over one found on this object.
  if (!reloadSystem) reloadSystem.Reset(GetComponent<AIReloadSystem>());
}

void AIAttackSystem::SetReloadSystem(AIReloadSystem* value) { reloadSystem.Reset(value); }

engine::AudioClip* AIAttackSystem::GetFireSound(int index) const {
  if (index < 0 || index >= static_cast<int>(fireSounds.size())) return nullptr;
  return fireSounds[static_cast<size_t>(index)];
}

void AIAttackSystem::SetFireSound(int index, engine::AudioClip* clip) {
  if (index < 0 || index >= static_cast<int>(fireSounds.size())) return;
  fireSounds[static_cast<size_t>(index)] = clip;
}

void AIAttackSystem::StartShooting(engine::Transform* target) {
  // The target changes even while the loop runs, so the next round goes to the new one. Repeated
  // calls, as the controller makes while fighting, must not restart the loop, or its opening wait
  // would begin again each time and no shot would come.
  targetCache.Reset(target);
  if (loop.IsRunning()) return;
  isAttacking = true;
  loop = StartRoutine(FiringLoop());
}

void AIAttackSystem::StopShooting() {
  isAttacking = false;
  StopRoutine(loop);
}

engine::Routine AIAttackSystem::FiringLoop() {
  while (true) {
    co_await engine::Wait::Seconds(delay);
    auto* reload = reloadSystem.get();
    // Without a reload system the ammunition never runs out.
    if (!reload || !reload->BulletsIsEmpty()) Fire();
  }
}

void AIAttackSystem::Fire() {
  auto* target = targetCache.get();
  auto* point = firePoint.get();
  if (!target || !point) return;
  float spread = spreadValue;
  if (bullet && bullet->GetNumberBullet() < 100) spread = bullet->GetVariance();
  point->SetLocalEulerAngles({rng.RangeFloat(-spread, spread), rng.RangeFloat(-spread, spread), 0});
  const Vector3 origin = point->Position();
  Vector3 to = target->Position() - origin;
  float length = to.Magnitude();
  if (length < 1e-5f) return;
  engine::RaycastHit hit;
  // A ray that meets nothing in range ends the shot here, before any sound or ammunition use.
  if (!engine::Physics::Raycast(origin, to / length, hit, range, engine::Physics::kAllLayers)) return;
  if (!fireSounds.empty())
    AudioSourceExtension::PlayOneShotExt(
        audioSource.get(),
        fireSounds[static_cast<size_t>(rng.RangeInt(0, static_cast<int>(fireSounds.size())))]);
  if (auto* reload = reloadSystem.get()) reload->BulletSubtraction();
  // Health and rigidbody are looked up on the hit hierarchy's root, so a hit on a limb's collider
  // counts for the whole body.
  engine::Transform* root = hit.transform ? &hit.transform->Root() : nullptr;
  if (root && bullet)
    if (auto* health = root->gameObject().GetComponent<Runtime::IHealth>())
      health->TakeDamage(bullet->GetDamage());
  if (bullet)
    if (auto* decals = bullet->GetDecalProperties()) {
      const auto& row = Runtime::DecalHelper::GetDecalPropertyBySurface(decals, hit);
      if (auto* decal = row.GetRandomDecal())
        Runtime::DecalHelper::SpawnDecal(*decal, hit.point, hit.normal,
                                         hit.collider ? &hit.collider->transform() : nullptr);
      if (auto* sound = row.GetRandomSound())
        AudioSourceExtension::PlayClipAtPointEx(audioSource.get(), sound, hit.point);
    }
  if (root)
    if (auto* body = root->gameObject().GetComponent<engine::Rigidbody>())
      body->AddForceAtPosition(point->Forward() * impulse, hit.point, engine::ForceMode::Impulse);
}

}  // namespace Ferrox::AI
