/*
 * Pairs a small set of timing values with the system that applies them to an IHealth. Initialize
 * must supply the health and the owner component before a start can have effect, because the owner
 * runs the routine. Nothing here listens for damage: the caller must call
 * StartRegeneraionProcessing after each hit.
 */
#pragma once
// Timed regeneration: after a delay, steps of `value` health every `rate` seconds up to the
// maximum. Each damage restarts the delay.
#include <cstddef>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/gameplay/player/IHealth.h"

namespace engine {
class Behaviour;
}

namespace Ferrox::Runtime {

class IHealth;

struct HealthRegenirationProperties {
  float rate = 0;   // s between two steps
  int value = 0;    // health per step
  float delay = 0;  // s before the first step

  static HealthRegenirationProperties Empty() { return {}; }
  // Compares floats exactly, over the same three fields that Hash mixes; keep the two in step.
  bool operator==(const HealthRegenirationProperties& o) const {
    return rate == o.rate && value == o.value && delay == o.delay;
  }
  bool operator!=(const HealthRegenirationProperties& o) const { return !(*this == o); }
  size_t Hash() const;

  template <class V>
  void Fields(V& v) {
    v("rate", rate);
    v("value", value);
    v("delay", delay);
  }
};

class HealthRegenerationSystem {
 public:
  virtual ~HealthRegenerationSystem() = default;
  virtual void Initialize(IHealth* health, engine::Behaviour* component);
  virtual void StartRegeneraionProcessing();
  // Takes its properties by value so that the suspended coroutine keeps its own copy.
  virtual engine::Routine RegenerationCoroutine(HealthRegenirationProperties properties);

  const HealthRegenirationProperties& GetRegenerationProperties() const { return regenerationProperties; }
  void SetRegenerationProperties(const HealthRegenirationProperties& v) { regenerationProperties = v; }
  IHealth* GetHealthInstance() const { return health.get(); }
  engine::Behaviour* GetComponent() const { return component.get(); }
  bool IsRunning() const { return routine.IsRunning(); }

  template <class V>
  void Fields(V& v) {
    v("regenerationProperties", regenerationProperties);
  }

 private:
  HealthRegenirationProperties regenerationProperties;
  // Held as Refs and fetched again at each use, with null handled as a reason to stop.
  engine::Ref<IHealth> health;
  engine::Ref<engine::Behaviour> component;
  engine::RoutineHandle routine;
};

}  // namespace Ferrox::Runtime
