/*
 * Restores health in timed steps from a coroutine run by the owner component. Starting again stops
 * the previous routine, so the delay begins anew and two routines never add health together.
 */
#include "game/gameplay/player/HealthRegenerationSystem.h"

#include <functional>

#include "engine/scene/Behaviour.h"
#include "game/gameplay/player/IHealth.h"

namespace Ferrox::Runtime {

size_t HealthRegenirationProperties::Hash() const {
  size_t h = std::hash<float>()(rate);
  h = h * 31 + std::hash<int>()(value);
  return h * 31 + std::hash<float>()(delay);
}

void HealthRegenerationSystem::Initialize(IHealth* h, engine::Behaviour* owner) {
  health = h;
  component = owner;
}

void HealthRegenerationSystem::StartRegeneraionProcessing() {
  IHealth* h = health.get();
  engine::Behaviour* owner = component.get();
  if (!h || !owner || !h->IsAlive()) return;
  owner->StopRoutine(routine);
  // Passes the properties by value, so later edits affect only the next start.
  routine = owner->StartRoutine(RegenerationCoroutine(regenerationProperties));
}

engine::Routine HealthRegenerationSystem::RegenerationCoroutine(HealthRegenirationProperties properties) {
  co_await engine::Wait::Seconds(properties.delay);
  while (true) {
    IHealth* h = health.get();
    // Checked again after every wait, because the character may have died or gone meanwhile.
    if (!h || !h->IsAlive()) co_return;
    // Widened so a large step cannot overflow.
    long long next = static_cast<long long>(h->GetHealth()) + properties.value;
    if (next < h->GetMaxHealth()) {
      h->SetHealth(static_cast<int>(next));
      co_await engine::Wait::Seconds(properties.rate);
    } else {
      // With health 95, a step of 10 and a maximum of 100, next is 105, so health becomes 100 and
      // the routine ends.
      h->SetHealth(h->GetMaxHealth());
      co_return;
    }
  }
}

}  // namespace Ferrox::Runtime
