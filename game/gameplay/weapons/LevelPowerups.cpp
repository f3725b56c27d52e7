/*
 * Turns powerup key presses into effects, and runs the throw clip events that carry a grenade to
 * its end. The manager resolves its ids against the inventory once, then on each frame of play
 * calls Execute on the powerups whose key was pressed. A medkit finishes inside that call, while a
 * grenade only switches the hand there and waits for AttackFinish to settle it. The _throwing flag
 * links the two halves, so each throw must end in ExecuteComplete or CancelThrow before the next
 * can start.
 */
#include "game/gameplay/weapons/LevelPowerups.h"

#include "engine/base/Mathf.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Objects.h"
#include "game/core/App.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/LevelLink.h"
#include "game/gameplay/weapons/PlayerLink.h"
#include "game/gameplay/weapons/WeaponInput.h"
#include "game/model/Inventory.h"

namespace OVFramework::Framework::Powerup {

using Ferrox::Runtime::PlayerLink;

void PowerupMedkit::Execute(engine::Behaviour* host) {
  // The refusals come before the base call, so a medkit that cannot heal is not used up.
  if (Amount() <= 0) return;
  Ferrox::Runtime::IHealth* health = PlayerLink::Health();
  if (!health || !health->IsAlive() || !Ferrox::Runtime::LevelLink::IsPlaying()) return;
  if (health->GetHealth() >= health->GetMaxHealth()) return;
  // With _precent 0.5 and a maximum of 100 this adds 50, so 30 becomes 80; a maximum of 25 gives
  // 12.5, which rounds to 12.
  int heal = engine::Mathf::RoundToInt(_precent * static_cast<float>(health->GetMaxHealth()));
  health->SetHealth(health->GetHealth() + heal);
  PowerupData::Execute(host);
}

void PowerupGrenade::Execute(engine::Behaviour* host) {
  if (Amount() <= 0 || _throwing || !host || !PlayerLink::Inventory()) return;
  host->StartRoutine(Throw());
}

// Ends one frame after the switch, but _throwing stays set: the throw itself is timed by the
// hand's animation, not by this routine.
engine::Routine PowerupGrenade::Throw() {
  Ferrox::Runtime::IInventory* inventory = PlayerLink::Inventory();
  if (!inventory) co_return;
  _throwing = true;
  // Read before the switch, because afterwards the active weapon is the grenade and
  // ExecuteComplete could not bring the old one back.
  _currentWeaponId = inventory->GetActiveWeaponID();
  if (!inventory->ActivateWeapon(_grenadeWeaponId, false)) {
    _throwing = false;
    co_return;
  }
  co_await engine::Wait::NextFrame();
}

void PowerupGrenade::ExecuteComplete() {
  // If this switch disables the hand at once, its OnDisable clears _throwing early; the unit is
  // still charged below.
  if (auto* inventory = PlayerLink::Inventory()) inventory->ActivateWeapon(_currentWeaponId);
  _throwing = false;
  PowerupData::Execute(nullptr);
}

void PowerupBomb::Execute(engine::Behaviour* host) {
  if (Amount() <= 0 || _throwing) return;
  PowerupData::Execute(host);
}

void PowerupManager::Start() {
  if (IsDuplicate()) return;
  _powerups.clear();
  auto* inventory = App::Inventory();
  for (const auto& id : _powerupIds) {
    auto* powerup = inventory ? dynamic_cast<PowerupData*>(inventory->Find(id)) : nullptr;
    // Unresolved ids keep a null entry so that slots stay aligned: if the second id is missing,
    // the third powerup still answers to "Powerup3".
    _powerups.push_back(powerup);
    if (!powerup) continue;
    powerup->Initialize();
    // A throw cut short in an earlier level left the run-long asset busy.
    if (auto* grenade = dynamic_cast<PowerupGrenade*>(powerup)) grenade->CancelThrow();
  }
}

void PowerupManager::Update() {
  if (IsDuplicate() || !Ferrox::Runtime::LevelLink::Exists() || !Ferrox::Runtime::LevelLink::IsPlaying())
    return;
  for (std::size_t i = 0; i < _powerups.size(); ++i) {
    PowerupData* powerup = _powerups[i];
    if (!powerup) continue;
    std::string slot = "Powerup" + std::to_string(i + 1);
    // The slot key and the kind key are joined into one flag, so pressing both in a frame runs the
    // powerup once.
    bool pressed = engine::Input::HasAxis(slot) && Ferrox::Runtime::WeaponInput::Pressed(slot);
    if (dynamic_cast<PowerupMedkit*>(powerup))
      pressed = pressed || Ferrox::Runtime::WeaponInput::Pressed("Medkit");
    if (dynamic_cast<PowerupGrenade*>(powerup))
      pressed = pressed || Ferrox::Runtime::WeaponInput::Pressed("Grenade");
    if (pressed) ActivatePowerup(powerup);
  }
}

void PowerupManager::ActivatePowerup(PowerupData* powerup) {
  if (!powerup) return;
  powerup->Execute(this);
  // For a grenade this is raised while the throw is still under way, so listeners see the amount
  // before it drops.
  PowerupUsed(powerup);
}

}  // namespace OVFramework::Framework::Powerup

namespace Ferrox::Runtime {

using OVFramework::Framework::Audio::AudioSourceExtension;

void PowerupManagerLink::Start() {
  if (OVFramework::Framework::Powerup::PowerupManager::Instance() || !_managerPrefab) return;
  engine::Instantiate(*_managerPrefab.get());
}

void ThrowGrenadeSystem::OnDisable() {
  // Put away before its last event: the throw costs nothing and the next one may start.
  if (powerupGrenade && powerupGrenade->Throwing()) powerupGrenade->CancelThrow();
}

void ThrowGrenadeSystem::DoPull() { AudioSourceExtension::PlayOneShot(audioSource.get(), pullSound); }

void ThrowGrenadeSystem::DoAttack() {
  engine::GameObject* prefab = grenadePrefab.get();
  // Without an attack point the grenade leaves from this object, and without a fire point it flies
  // along the attack point's forward axis. The impulse is divided by the body's mass: 12 on a mass
  // of 2 gives 6 m/s.
  engine::Transform* at = attackPoint ? attackPoint.get() : &transform();
  engine::Transform* aim = firePoint ? firePoint.get() : at;
  if (prefab) {
    engine::GameObject* grenade = engine::Instantiate(*prefab, at->Position(), at->Rotation());
    if (auto* body = grenade ? grenade->GetComponent<engine::Rigidbody>() : nullptr)
      body->AddForce(aim->Forward() * impulse, engine::ForceMode::Impulse);
  }
  AudioSourceExtension::PlayOneShot(audioSource.get(), fireSound);
}

void ThrowGrenadeSystem::AttackFinish() {
  if (powerupGrenade) powerupGrenade->ExecuteComplete();
}

}  // namespace Ferrox::Runtime
