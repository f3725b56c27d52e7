#pragma once
// The level's powerups: the medkit heals, the grenade is thrown by a short switch to the grenade hand,
// the bomb is a purchasable unit. The unit of a grenade is spent when its throw finishes, so a throw
// that is interrupted costs nothing.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioClipInfo.h"
#include "game/core/Manager.h"
#include "game/model/PowerupData.h"

namespace Ferrox::Runtime {
class WeaponID;
}

namespace OVFramework::Framework::Powerup {

class PowerupMedkit : public PowerupData {
 public:
  // Heals round-half-even(_precent × maximum); nothing at full health, for a dead player or after the
  // level has ended.
  void Execute(engine::Behaviour* host) override;

  template <class V>
  void Fields(V& v) {
    PowerupData::Fields(v);
    v("_precent", _precent);
  }

 private:
  float _precent = 0.5f;
};

class PowerupGrenade : public PowerupData {
 public:
  void Execute(engine::Behaviour* host) override;
  // The throw ended (the hand's last animation event): the previous weapon comes back, one unit is used.
  void ExecuteComplete();
  // The throw was cut short (the hand put away, a new level): nothing is spent and the next may start.
  void CancelThrow() { _throwing = false; }
  bool Throwing() const { return _throwing; }
  Ferrox::Runtime::WeaponID* GrenadeWeaponId() const { return _grenadeWeaponId; }

  template <class V>
  void Fields(V& v) {
    PowerupData::Fields(v);
    v("_grenadeWeaponId", _grenadeWeaponId);
  }

 private:
  engine::Routine Throw();

  Ferrox::Runtime::WeaponID* _grenadeWeaponId = nullptr;
  Ferrox::Runtime::WeaponID* _currentWeaponId = nullptr;
  bool _throwing = false;
};

class PowerupBomb : public PowerupData {
 public:
  void Execute(engine::Behaviour* host) override;

  template <class V>
  void Fields(V& v) {
    PowerupData::Fields(v);
    v("_throwDelay", _throwDelay);
  }

 private:
  float _throwDelay = 2;  // s
  bool _throwing = false;
};

// Resolves the level's powerups from their ids and runs them.
class PowerupManager : public Core::Manager<PowerupManager> {
 public:
  void Start() override;
  // Desktop keys: "Medkit" and "Grenade" use their kind, "Powerup1".."Powerup3" the slots in order.
  void Update() override;
  const std::vector<PowerupData*>& Powerups() const { return _powerups; }
  // Runs the powerup and then raises PowerupUsed, whether or not it did anything.
  void ActivatePowerup(PowerupData* powerup);
  engine::Event<PowerupData*> PowerupUsed;

  template <class V>
  void Fields(V& v) {
    v("_powerupIds", _powerupIds);
  }

 private:
  std::vector<std::string> _powerupIds;
  std::vector<PowerupData*> _powerups;
};

}  // namespace OVFramework::Framework::Powerup

namespace Ferrox::Runtime {

// The grenade hand's thrower, driven by the three events of its throw clip.
class ThrowGrenadeSystem : public engine::Behaviour {
 public:
  static void RegisterMessages(engine::MessageMap<ThrowGrenadeSystem>& m) {
    m.Add("DoPull", &ThrowGrenadeSystem::DoPull);
    m.Add("DoAttack", &ThrowGrenadeSystem::DoAttack);
    m.Add("AttackFinish", &ThrowGrenadeSystem::AttackFinish);
  }
  void Awake() override { audioSource = GetComponent<engine::AudioSource>(); }
  void OnDisable() override;
  void DoPull();
  void DoAttack();
  void AttackFinish();

  template <class V>
  void Fields(V& v) {
    v("attackPoint", attackPoint);
    v("firePoint", firePoint);
    v("grenadePrefab", grenadePrefab);
    v("impulse", impulse);
    v("powerupGrenade", powerupGrenade);
    v("pullSound", pullSound);
    v("fireSound", fireSound);
  }

 private:
  engine::Ref<engine::Transform> attackPoint;
  engine::Ref<engine::Transform> firePoint;
  engine::Ref<engine::GameObject> grenadePrefab;  // a template with a rigidbody
  float impulse = 12;
  OVFramework::Framework::Powerup::PowerupGrenade* powerupGrenade = nullptr;
  OVFramework::Utilities::AudioClipInfo pullSound;
  OVFramework::Utilities::AudioClipInfo fireSound;
  engine::Ref<engine::AudioSource> audioSource;
};

// Puts the level's powerup manager into the scene when the player arrives and none exists yet (it
// then stays for the run).
class PowerupManagerLink : public engine::Behaviour {
 public:
  void Start() override;

  template <class V>
  void Fields(V& v) {
    v("_managerPrefab", _managerPrefab);
  }

 private:
  engine::Ref<engine::GameObject> _managerPrefab;
};

}  // namespace Ferrox::Runtime
