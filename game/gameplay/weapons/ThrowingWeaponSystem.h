#pragma once
// A thrown weapon's attack: "Fire" (or a key for the special throw) swings, and after the throw's hit
// time a copy of the throwing item leaves the hand with an impulse along the fire point.
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/weapons/DecalProperties.h"
#include "game/gameplay/weapons/IWeaponAttack.h"

namespace Ferrox::Runtime {

class IWeaponAnimator;

class ThrowingWeaponSystem : public engine::Behaviour, public IWeaponAttack {
 public:
  struct ThrowProperties {
    float impulse = 10;
    float delay = 1;       // s before the next throw may start
    float hitTime = 0.3f;  // s from the swing's start to the release
    template <class V>
    void Fields(V& v) {
      v("impulse", impulse);
      v("delay", delay);
      v("hitTime", hitTime);
    }
  };

  bool IsAttacking() const override { return isAttacking; }
  void Awake() override;
  void OnDisable() override { isAttacking = false; }
  void Update() override;
  virtual engine::Routine DoAttack(ThrowProperties p);
  void SendDamage(const engine::RaycastHit& hit, int damage);

  engine::Transform* GetAttackPoint() const { return attackPoint.get(); }
  void SetAttackPoint(engine::Transform* value) { attackPoint = value; }
  void SetFirePoint(engine::Transform* value) { firePoint = value; }
  engine::GameObject* GetThrowingItem() const { return throwingItem.get(); }
  void SetThrowingItem(engine::GameObject* value) { throwingItem = value; }
  void SetAttackProperties(const ThrowProperties& normal, const ThrowProperties& special) {
    normalAttack = normal;
    specialAttack = special;
  }
  const ThrowProperties& GetNormalAttackProperties() const { return normalAttack; }
  void SetNormalAttackProperties(const ThrowProperties& value) { normalAttack = value; }
  const ThrowProperties& GetSpecialAttackProperties() const { return specialAttack; }
  void SetSpecialAttackProperties(const ThrowProperties& value) { specialAttack = value; }
  const std::string& GetSpecialAttackKey() const { return specialAttackKey; }
  void SetSpecialAttackKey(std::string value) { specialAttackKey = std::move(value); }
  DecalProperties* GetDecalProperties() const { return decalProperties; }
  void SetDecalProperties(DecalProperties* value) { decalProperties = value; }
  engine::AudioSource* GetAudioSource() const { return audioSource.get(); }
  IWeaponAnimator* GetweaponAnimator() const { return weaponAnimator.get(); }
  void SetweaponAnimator(IWeaponAnimator* value) { weaponAnimator = value; }

  template <class V>
  void Fields(V& v) {
    v("attackPoint", attackPoint);
    v("firePoint", firePoint);
    v("throwingItem", throwingItem);
    v("normalAttack", normalAttack);
    v("specialAttackKey", specialAttackKey);
    v("specialAttack", specialAttack);
    v("decalProperties", decalProperties);
  }

 private:
  engine::Ref<engine::Transform> attackPoint;
  engine::Ref<engine::Transform> firePoint;
  engine::Ref<engine::GameObject> throwingItem;  // a template with a rigidbody
  ThrowProperties normalAttack;
  std::string specialAttackKey;
  ThrowProperties specialAttack;
  DecalProperties* decalProperties = nullptr;  // carried; the throw does not use it
  bool isAttacking = false;
  float delayTimer = 0;
  float currentDelay = 0;
  std::optional<engine::KeyCode> specialKey;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<IWeaponAnimator> weaponAnimator;
};

// Holds a throwing weapon's identity; nothing reads it.
class ThrowController : public engine::Behaviour {
 public:
  template <class V>
  void Fields(V& v) {
    v("_throwWeaponId", _throwWeaponId);
  }

 private:
  class WeaponID* _throwWeaponId = nullptr;
};

}  // namespace Ferrox::Runtime
