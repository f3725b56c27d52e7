/*
 * Routes a hit on one body part to the owner's health and, through the ragdoll, to a flinch. The
 * float overloads scale by the part's multiplier; the HitInfo ones pass the hit on unscaled and
 * also keep a per-frame total. Without an owner a hit does nothing; without a ragdoll it still
 * hurts.
 */
#include "game/gameplay/ai/SoldierHitZone.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/ai/HUDDamageHook.h"
#include "game/gameplay/ai/RagdollManager.h"
#include "game/gameplay/ai/SoldierHealth.h"

namespace SoldierAI {

using OVFramework::Framework::RagdollSystem::RagdollManager;
using OVFramework::Framework::Runtime::HitInfo;

namespace {
constexpr float kFlinchSpeed = 8;  // m/s given to the hit part
}

bool SoldierHitZone::IsAlive() const {
  auto* owner = _owner.get();
  return owner && owner->Health() > 0;
}

void SoldierHitZone::SetOwner(SoldierHealth* value) { _owner.Reset(value); }

void SoldierHitZone::SetRagdoll(RagdollManager* value) { _ragdollManager.Reset(value); }

float SoldierHitZone::DamageThisFrame() const {
  // The total is cleared only by a later hit, so an older frame stamp has to read as 0.
  return damageFrame == engine::Time::FrameCount() ? frameDamage : 0;
}

void SoldierHitZone::Damage(float damage) {
  if (auto* owner = _owner.get()) owner->ApplyDamage(_damageMultiplier * damage, nullptr);
}

void SoldierHitZone::Damage(float damage, engine::Transform* masterOfBullet) {
  auto* owner = _owner.get();
  if (!owner) return;
  owner->ApplyDamage(_damageMultiplier * damage, masterOfBullet);
  if (!masterOfBullet) return;
  // Pushed away from the shooter, as a bullet does.
  engine::Vector3 away = transform().Position() - masterOfBullet->Position();
  float length = away.Magnitude();
  // A shooter at the zone's own position gives no direction to push in, and the division needs a
  // length above zero.
  if (length > 1e-6f) Flinch(away / length * kFlinchSpeed);
}

void SoldierHitZone::Damage(const HitInfo& hitInfo) {
  auto* owner = _owner.get();
  if (!owner) return;
  // The hit's push; nothing sets Force yet, so it is normally zero.
  if (auto* rag = _ragdollManager.get(); rag && hitInfo.Force != 0)
    rag->AddPush(_bodyPartIndex, hitInfo.Direction() * -hitInfo.Force);
  int frame = engine::Time::FrameCount();
  // Hits of 20 and 15 in one frame add up to 35; the first hit of a later frame starts from 0.
  if (damageFrame != frame) frameDamage = 0;
  damageFrame = frame;
  frameDamage += hitInfo.RealDamage();
  owner->Damage(hitInfo);
}

void SoldierHitZone::ApplyDamage(const HitInfo& hitInfo) {
  auto* owner = _owner.get();
  // Checked before the damage, so the killing hit still gets its number and flinch while later
  // ones get neither.
  if (!owner || owner->Health() <= 0) return;
  Damage(hitInfo);
  HUDDamageHook::Show(static_cast<int>(hitInfo.RealDamage()), hitInfo.HitTransfrom.get(), hitInfo.HitPoint,
                      _damageMultiplier);
  Flinch(hitInfo.Direction() * -kFlinchSpeed);
}

void SoldierHitZone::Flinch(const engine::Vector3& velocity) {
  auto* rag = _ragdollManager.get();
  if (!rag) return;
  rag->startHitReaction({_bodyPartIndex}, velocity, false);
}

}  // namespace SoldierAI
