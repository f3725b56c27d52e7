#pragma once
// Health of a soldier, on its root. Damage goes against the shields first, then the health; the
// first time the health reaches 0 the death step runs once: the body goes limp, OnDeath is raised,
// this component disables itself and the agent finishes (OnAIDeath, then the body is removed).
#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/level/HitInfo.h"
#include "game/gameplay/player/IHealth.h"

namespace SoldierAI {

class SoldierAgent;

class SoldierHealth : public engine::Behaviour, public Ferrox::Runtime::IHealth {
 public:
  using DeathEvent = engine::Event<engine::GameObject*, bool>;  // (soldier, killed by a headshot)

  // IHealth. OnHealthChanged passes the remaining health truncated, not the change.
  HealthChanged& OnHealthChanged() override { return healthChanged; }
  int GetHealth() const override { return static_cast<int>(_health); }
  // Raises nothing and keeps the maximum: the level gives its enemies their health this way.
  void SetHealth(int value) override;
  int GetMaxHealth() const override { return static_cast<int>(_maxHealth); }
  void SetMaxHealth(int value) override;
  bool IsAlive() const override { return _health > 0; }
  void TakeDamage(int damage) override;
  // The shooter is only used to reveal it to the soldier.
  void TakeDamage(int damage, engine::Transform* from) override;

  DeathEvent& OnDeath() { return death; }
  // A hit-scan hit: the headshot flag follows this hit's multiplier, then a bare damage of its real
  // damage.
  void Damage(const OVFramework::Framework::Runtime::HitInfo& hitInfo);
  // Bare damage from anything; negative amounts count as none, so nothing heals through here.
  void ApplyDamage(float amount, engine::Transform* from);

  float Health() const { return _health; }
  float MaxHealth() const { return _maxHealth; }
  float Shields() const { return _shields; }
  void SetShields(float value) { _shields = value > 0 ? value : 0; }
  bool IsHeadshot() const { return headshot; }
  bool IsDead() const { return dead; }
  // The larger of the template's maximum and the most the soldier ever had (a level may give more
  // than the template): the base of the agent's low-health rules.
  float EffectiveMax() const { return peak; }
  SoldierAgent* GetAgent() const;

  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("_maxHealth", _maxHealth);
    v("_shields", _shields);
    v("_agent", _agent);
  }

 private:
  void DeathStep();

  float _maxHealth = 100;
  float _health = 100;
  float _shields = 0;
  engine::Ref<SoldierAgent> _agent;
  float peak = 100;
  bool headshot = false;
  bool dead = false;
  HealthChanged healthChanged;
  DeathEvent death;
};

}  // namespace SoldierAI
