#pragma once
// A melee weapon's attack: "Fire" swings the normal attack, a key the special one; after the swing's
// hit time a short ray from the attack point hurts the health on the hit object's root, leaves a decal
// with its sound and pushes a hit body. No attack starts while one is under way; presses then are
// dropped, not queued.
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/weapons/DecalProperties.h"
#include "game/gameplay/weapons/IWeaponAttack.h"

namespace Ferrox::Runtime {

class IWeaponAnimator;

class WeaponMeleeSystem : public engine::Behaviour, public IWeaponAttack {
 public:
  struct AttackProperties {
    float range = 1.5f;  // m, length of the probe
    int damage = 0;
    float impulse = 0;     // force on a hit body
    float delay = 0.5f;    // s before the next attack may start
    float hitTime = 0.2f;  // s from the swing's start to the probe
    template <class V>
    void Fields(V& v) {
      v("range", range);
      v("damage", damage);
      v("impulse", impulse);
      v("delay", delay);
      v("hitTime", hitTime);
    }
  };

  bool IsAttacking() const override { return isAttacking; }
  void Awake() override;
  void OnDisable() override { isAttacking = false; }
  void Update() override;
  virtual engine::Routine DoAttack(AttackProperties p);
  void SendDamage(const engine::RaycastHit& hit, int damage);

  engine::Transform* GetAttackPoint() const { return attackPoint.get(); }
  void SetAttackPoint(engine::Transform* value) { attackPoint = value; }
  void SetAttackProperties(const AttackProperties& normal, const AttackProperties& special) {
    normalAttack = normal;
    specialAttack = special;
  }
  const AttackProperties& GetNormalAttackProperties() const { return normalAttack; }
  void SetNormalAttackProperties(const AttackProperties& value) { normalAttack = value; }
  const AttackProperties& GetSpecialAttackProperties() const { return specialAttack; }
  void SetSpecialAttackProperties(const AttackProperties& value) { specialAttack = value; }
  const std::string& GetSpecialAttackKey() const { return specialAttackKey; }
  void SetSpecialAttackKey(std::string value) { specialAttackKey = std::move(value); }
  DecalProperties* GetDecalProperties() const { return decalProperties; }
  void SetDecalProperties(DecalProperties* value) { decalProperties = value; }
  engine::AudioSource* GetAudioSource() const { return audioSource.get(); }
  void SetAudioSource(engine::AudioSource* value) { audioSource = value; }
  IWeaponAnimator* GetweaponAnimator() const { return weaponAnimator.get(); }
  void SetweaponAnimator(IWeaponAnimator* value) { weaponAnimator = value; }

  template <class V>
  void Fields(V& v) {
    v("attackPoint", attackPoint);
    v("normalAttack", normalAttack);
    v("specialAttackKey", specialAttackKey);
    v("specialAttack", specialAttack);
    v("decalProperties", decalProperties);
  }

 private:
  engine::Ref<engine::Transform> attackPoint;
  AttackProperties normalAttack;
  std::string specialAttackKey;  // a key name such as "F"; none when empty
  AttackProperties specialAttack;
  DecalProperties* decalProperties = nullptr;
  bool isAttacking = false;
  float delayTimer = 0;
  float currentDelay = 0;
  std::optional<engine::KeyCode> specialKey;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<IWeaponAnimator> weaponAnimator;
};

}  // namespace Ferrox::Runtime
