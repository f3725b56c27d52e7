#pragma once
// Health of the simple AI: never below its minimum, optionally regenerating after damage.
#include "engine/scene/Behaviour.h"
#include "game/gameplay/player/HealthRegenerationSystem.h"
#include "game/gameplay/player/IHealth.h"

namespace Ferrox::AI {

class AIHealth : public engine::Behaviour, public Runtime::IHealth {
 public:
  // Declared for the interface; this health never raises it.
  HealthChanged& OnHealthChanged() override { return healthChanged; }
  int GetHealth() const override { return health; }
  void SetHealth(int value) override { health = value; }
  int GetMaxHealth() const override { return maxHealth; }
  void SetMaxHealth(int value) override { maxHealth = value; }
  bool IsAlive() const override { return health > 0; }
  // Takes |damage|, never below the minimum; restarts the regeneration when it is on.
  void TakeDamage(int damage) override;
  void TakeDamage(int damage, engine::Transform*) override { TakeDamage(damage); }
  int GetMinHealth() const { return minHealth; }
  void SetMinHealth(int value) { minHealth = value; }
  Runtime::HealthRegenerationSystem& GetRegenerationSystem() { return regenerationSystem; }
  bool RegenirationActive() const { return useRegeniration; }
  void SetRegenirationActive(bool value) { useRegeniration = value; }

  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("health", health);
    v("maxHealth", maxHealth);
    v("minHealth", minHealth);
    v("useRegeniration", useRegeniration);
    v("regenerationSystem", regenerationSystem);
  }

 private:
  int health = 100;
  int maxHealth = 100;
  int minHealth = 0;
  bool useRegeniration = false;
  Runtime::HealthRegenerationSystem regenerationSystem;
  HealthChanged healthChanged;
};

}  // namespace Ferrox::AI
