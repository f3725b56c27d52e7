#pragma once
// Health of any damageable character: the player, the gameplay package's simple AI and the soldiers.
// Components implement it; find it with GetComponent<IHealth>() and hold it as engine::Ref<IHealth>.
#include "engine/base/Event.h"

namespace engine {
class Transform;
}

namespace Ferrox::Runtime {

class IHealth {
 public:
  // (health, value): the player passes new minus old health; soldiers pass their remaining health.
  using HealthChanged = engine::Event<IHealth*, int>;

  virtual ~IHealth() = default;
  virtual HealthChanged& OnHealthChanged() = 0;
  virtual int GetHealth() const = 0;
  virtual void SetHealth(int value) = 0;
  virtual int GetMaxHealth() const = 0;
  virtual void SetMaxHealth(int value) = 0;
  virtual bool IsAlive() const = 0;
  virtual void TakeDamage(int damage) = 0;
  virtual void TakeDamage(int damage, engine::Transform* from) = 0;
};

}  // namespace Ferrox::Runtime
