#pragma once
// Returns its object to the game-object pool `delay` seconds after each time it is enabled (bullet
// holes, effects). Deactivation stops the wait, so a copy handed out again starts a fresh one.
#include "engine/scene/Behaviour.h"
#include "game/gameplay/weapons/IPoolDestroyer.h"

namespace Ferrox::Runtime {

class PoolDestroyer : public engine::Behaviour, public IPoolDestroyer {
 public:
  void OnEnable() override { StartDelay(delay); }
  engine::RoutineHandle StartDelay(float seconds) override;
  float GetDelay() const { return delay; }
  void SetDelay(float value) { delay = value; }

  template <class V>
  void Fields(V& v) {
    v("delay", delay);
  }

 private:
  engine::Routine Wait(float seconds);
  float delay = 10;  // s
};

}  // namespace Ferrox::Runtime
