#pragma once
// A frame-rate readout in the bottom left corner, measured over an interval of real time.
#include "engine/scene/Behaviour.h"

class FPSCounter : public engine::Behaviour {
 public:
  float _updateInterval = 1;  // s

  float Fps() const { return _fps; }
  void Start() override;
  void Update() override;
  void OnGUI() override;

  template <class V>
  void Fields(V& v) {
    v("_updateInterval", _updateInterval);
  }

 private:
  float _fps = 0;
  float _frameCount = 0;
  float _lastShowTime = 0;  // real time
};
