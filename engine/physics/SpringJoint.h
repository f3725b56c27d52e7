#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// Pulls the anchors together like a spring once their distance leaves [MinDistance, MaxDistance].
class SpringJoint : public Joint {
 public:
  float Spring() const { return spring; }  // N/m
  void SetSpring(float value) { spring = value; }
  float Damper() const { return damper; }  // N·s/m
  void SetDamper(float value) { damper = value; }
  float MinDistance() const { return minDistance; }
  void SetMinDistance(float value) { minDistance = value; }
  float MaxDistance() const { return maxDistance; }
  void SetMaxDistance(float value) { maxDistance = value; }

  template <class V>
  void Fields(V& v) {
    Joint::Fields(v);
    v("spring", spring);
    v("damper", damper);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
  }

 private:
  float spring = 10.0f;
  float damper = 0.2f;
  float minDistance = 0.0f;
  float maxDistance = 0.0f;
};

}  // namespace engine
