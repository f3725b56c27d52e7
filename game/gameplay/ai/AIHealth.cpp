/*
 * Awake hands this object to the regeneration system, which TakeDamage later starts when
 * regeneration is switched on.
 */
#include "game/gameplay/ai/AIHealth.h"

#include <cstdlib>

namespace Ferrox::AI {

void AIHealth::Awake() { regenerationSystem.Initialize(this, this); }

void AIHealth::TakeDamage(int damage) {
  health -= std::abs(damage);
  if (health < minHealth) health = minHealth;
  if (useRegeniration) regenerationSystem.StartRegeneraionProcessing();
}

}  // namespace Ferrox::AI
