/*
 * Funnels every form of damage into ApplyDamage, which takes it from shields, then health, and
 * enters DeathStep once the health is at or below zero. The setters bypass that path, so setting
 * zero does not start a death. The agent is told of the attacker before the damage counts.
 */
#include "game/gameplay/ai/SoldierHealth.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Objects.h"
#include "game/gameplay/ai/SoldierAgent.h"

namespace SoldierAI {

void SoldierHealth::Awake() {
  _health = _maxHealth;
  peak = _maxHealth;
  if (!_agent) _agent.Reset(gameObject().GetComponent<SoldierAgent>());
}

SoldierAgent* SoldierHealth::GetAgent() const { return _agent.get(); }

void SoldierHealth::SetHealth(int value) {
  _health = static_cast<float>(value);
  peak = std::max({peak, _health, _maxHealth});
}

void SoldierHealth::SetMaxHealth(int value) {
  _maxHealth = _health = static_cast<float>(value);
  peak = std::max(peak, _maxHealth);
}

void SoldierHealth::TakeDamage(int damage) { ApplyDamage(static_cast<float>(damage), nullptr); }

void SoldierHealth::TakeDamage(int damage, engine::Transform* from) {
  ApplyDamage(static_cast<float>(damage), from);
}

void SoldierHealth::Damage(const OVFramework::Framework::Runtime::HitInfo& hitInfo) {
  // Set before ApplyDamage, because a lethal hit raises the death event from inside that call.
  headshot = hitInfo.Multiply >= 2;
  ApplyDamage(hitInfo.RealDamage(), hitInfo.HitFrom.get());
}

void SoldierHealth::ApplyDamage(float amount, engine::Transform* from) {
  if (!(amount > 0)) amount = 0;  // also NaN
  if (auto* agent = _agent.get(); agent && !dead) agent->RevealAttacker(from);
  // With 30 shields, a hit of 50 takes all 30 and leaves 20 for the health.
  float absorbed = std::min(_shields, amount);
  _shields -= absorbed;
  _health -= amount - absorbed;
  healthChanged.Invoke(this, static_cast<int>(_health));
  if (_health <= 0) DeathStep();
}

void SoldierHealth::DeathStep() {
  if (dead || !Enabled()) return;
  // Set before the callbacks, so damage dealt from a death handler cannot start a second death.
  dead = true;
  auto* agent = _agent.get();
  if (agent) agent->StopAndGoLimp();
  death.Invoke(&gameObject(), headshot);
  SetEnabled(false);
  if (agent)
    agent->FinishDeath();
  else
    engine::Destroy(&gameObject(), 6.0f);
}

}  // namespace SoldierAI
