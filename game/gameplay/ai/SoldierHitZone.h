#pragma once
// The hit box of one body part. Turns hits into damage on the owner's health (scaled by the
// part's multiplier where the caller has not done so), shows the damage number and asks the
// body for a flinch. Carries no IHealth itself.
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/level/HitInfo.h"

namespace OVFramework::Framework::RagdollSystem {
class RagdollManager;
}

namespace SoldierAI {

class SoldierHealth;

class SoldierHitZone : public engine::Behaviour {
 public:
  bool IsAlive() const;
  // Explosions and grenades: multiplier × damage as bare damage.
  void Damage(float damage);
  void ApplyDamage(float damage) { Damage(damage); }
  // Soldiers' bullets: as above, then a flinch away from the shooter.
  void Damage(float damage, engine::Transform* masterOfBullet);
  // Hit-scan weapons put the multiplier into the hit themselves.
  void Damage(const OVFramework::Framework::Runtime::HitInfo& hitInfo);
  // As Damage(hitInfo), only on a live owner, with the damage number and the flinch.
  void ApplyDamage(const OVFramework::Framework::Runtime::HitInfo& hitInfo);

  float DamageMultiplier() const { return _damageMultiplier; }
  void SetDamageMultiplier(float value) { _damageMultiplier = value; }
  SoldierHealth* Owner() const { return _owner.get(); }
  void SetOwner(SoldierHealth* value);
  int BodyPartIndex() const { return _bodyPartIndex; }
  void SetBodyPartIndex(int value) { _bodyPartIndex = value; }
  OVFramework::Framework::RagdollSystem::RagdollManager* Ragdoll() const { return _ragdollManager.get(); }
  void SetRagdoll(OVFramework::Framework::RagdollSystem::RagdollManager* value);
  // Real damage taken through hit-scan hits in the current frame.
  float DamageThisFrame() const;

  template <class V>
  void Fields(V& v) {
    v("_damageMultiplier", _damageMultiplier);
    v("_owner", _owner);
    v("_bodyPartIndex", _bodyPartIndex);
    v("_ragdollManager", _ragdollManager);
  }

 private:
  void Flinch(const engine::Vector3& velocity);

  float _damageMultiplier = 1;
  engine::Ref<SoldierHealth> _owner;
  int _bodyPartIndex = -1;
  engine::Ref<OVFramework::Framework::RagdollSystem::RagdollManager> _ragdollManager;
  float frameDamage = 0;
  int damageFrame = -1;
};

}  // namespace SoldierAI
