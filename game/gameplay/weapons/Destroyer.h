#pragma once
// Ends its object's life `_delay` seconds after each enable: back to the game-object pool, or destroyed.
#include "engine/scene/Behaviour.h"

namespace Ferrox::Runtime {

class Destroyer : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override { StopAllRoutines(); }
  void Destroy(float t);
  engine::Routine DelayDestory();

  template <class V>
  void Fields(V& v) {
    v("_delay", _delay);
    v("_pooling", _pooling);
  }

 private:
  engine::Routine After(float t);
  float _delay = 0;  // s; 0: only on Destroy(t)
  bool _pooling = false;
};

}  // namespace Ferrox::Runtime
