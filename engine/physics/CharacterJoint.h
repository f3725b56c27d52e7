#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with limits, for ragdolls: twist about Axis() within [low, high] degrees, and swing
// of the axis within Swing1Limit() (about SwingAxis()) and Swing2Limit() (about the third axis).
class CharacterJoint : public Joint {
 public:
  const Vector3& Axis() const { return axis; }
  void SetAxis(const Vector3& value);
  const Vector3& SwingAxis() const { return swingAxis; }
  void SetSwingAxis(const Vector3& value);
  float LowTwistLimit() const { return lowTwistLimit; }
  void SetLowTwistLimit(float degrees);
  float HighTwistLimit() const { return highTwistLimit; }
  void SetHighTwistLimit(float degrees);
  float Swing1Limit() const { return swing1Limit; }
  void SetSwing1Limit(float degrees);
  float Swing2Limit() const { return swing2Limit; }
  void SetSwing2Limit(float degrees);

  template <class V>
  void Fields(V& v) {
    Joint::Fields(v);
    v("axis", axis);
    v("swingAxis", swingAxis);
    v("lowTwistLimit", lowTwistLimit);
    v("highTwistLimit", highTwistLimit);
    v("swing1Limit", swing1Limit);
    v("swing2Limit", swing2Limit);
  }

 private:
  Vector3 axis = Vector3::right;
  Vector3 swingAxis = Vector3::up;
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;
};

}  // namespace engine
