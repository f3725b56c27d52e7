#pragma once
// Makes the object's Light a short flash: on enable (or Restart) it jumps to `intensity` and fades to
// nothing over `duration` seconds, then the light switches off (muzzle flashes, explosions).
#include "engine/scene/Behaviour.h"

namespace engine {

class Light;

class LightFlash : public Behaviour {
 public:
  void Restart();
  bool Flashing() const { return elapsed < duration; }

  void OnEnable() override { Restart(); }
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("intensity", intensity);
    v("duration", duration);
  }

  float intensity = 3;
  float duration = 0.08f;  // seconds

 private:
  float elapsed = 0;
};

}  // namespace engine
