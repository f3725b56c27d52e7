#pragma once
// A scene's look, set from its data: ambient light, fog, sky colours and the sun's shadows. Applied to
// RenderSettings when enabled; settings it does not list keep their defaults.
#include "engine/base/Color.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RenderEnvironment : public Behaviour {
 public:
  void Apply() const;
  void OnEnable() override { Apply(); }

  template <class V>
  void Fields(V& v) {
    v("ambientLight", ambientLight);
    v("fog", fog);
    v("fogMode", fogMode);
    v("fogColor", fogColor);
    v("fogDensity", fogDensity);
    v("fogStartDistance", fogStart);
    v("fogEndDistance", fogEnd);
    v("skyTopColor", skyTop);
    v("skyHorizonColor", skyHorizon);
    v("skyGroundColor", skyGround);
    v("shadowDistance", shadowDistance);
    v("shadowStrength", shadowStrength);
  }

 private:
  Color ambientLight{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  FogMode fogMode = FogMode::Exponential;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  float fogStart = 0;
  float fogEnd = 300;
  Color skyTop{0.24f, 0.45f, 0.78f, 1};
  Color skyHorizon{0.70f, 0.78f, 0.86f, 1};
  Color skyGround{0.36f, 0.34f, 0.31f, 1};
  float shadowDistance = 40;
  float shadowStrength = 0.75f;
};

}  // namespace engine
