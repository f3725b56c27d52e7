/*
 * Changes to the joint's axes and limits are stored first and followed by JointChanged, so that
 * call finds the new value in place. Setting several in a row makes one call each.
 */
#include "engine/physics/CharacterJoint.h"

namespace engine {

void CharacterJoint::SetAxis(const Vector3& value) {
  axis = value;
  JointChanged();
}
void CharacterJoint::SetSwingAxis(const Vector3& value) {
  swingAxis = value;
  JointChanged();
}
void CharacterJoint::SetLowTwistLimit(float degrees) {
  lowTwistLimit = degrees;
  JointChanged();
}
void CharacterJoint::SetHighTwistLimit(float degrees) {
  highTwistLimit = degrees;
  JointChanged();
}
void CharacterJoint::SetSwing1Limit(float degrees) {
  swing1Limit = degrees;
  JointChanged();
}
void CharacterJoint::SetSwing2Limit(float degrees) {
  swing2Limit = degrees;
  JointChanged();
}

}  // namespace engine
