#pragma once
// A joint whose three linear and three angular axes are each locked, limited or free. The joint
// frame's x is Axis() and y is SecondaryAxis() (made orthogonal), both in this object's space;
// z completes them. Without a connected body the joint holds on to the world (a door on its
// hinge, a crate sliding on one rail).
#include <string_view>

#include "engine/physics/Joint.h"
#include "engine/scene/FieldJson.h"

namespace engine {

enum class ConfigurableJointMotion { Locked, Limited, Free };

}  // namespace engine

template <>
struct engine::EnumNames<engine::ConfigurableJointMotion> {
  static constexpr std::string_view names[] = {"Locked", "Limited", "Free"};
};

namespace engine {

class ConfigurableJoint : public Joint {
 public:
  const Vector3& Axis() const { return axis; }
  void SetAxis(const Vector3& value) { axis = value, JointChanged(); }
  const Vector3& SecondaryAxis() const { return secondaryAxis; }
  void SetSecondaryAxis(const Vector3& value) { secondaryAxis = value, JointChanged(); }

  ConfigurableJointMotion XMotion() const { return xMotion; }
  void SetXMotion(ConfigurableJointMotion m) { xMotion = m, JointChanged(); }
  ConfigurableJointMotion YMotion() const { return yMotion; }
  void SetYMotion(ConfigurableJointMotion m) { yMotion = m, JointChanged(); }
  ConfigurableJointMotion ZMotion() const { return zMotion; }
  void SetZMotion(ConfigurableJointMotion m) { zMotion = m, JointChanged(); }
  ConfigurableJointMotion AngularXMotion() const { return angularXMotion; }
  void SetAngularXMotion(ConfigurableJointMotion m) { angularXMotion = m, JointChanged(); }
  ConfigurableJointMotion AngularYMotion() const { return angularYMotion; }
  void SetAngularYMotion(ConfigurableJointMotion m) { angularYMotion = m, JointChanged(); }
  ConfigurableJointMotion AngularZMotion() const { return angularZMotion; }
  void SetAngularZMotion(ConfigurableJointMotion m) { angularZMotion = m, JointChanged(); }

  // Limited linear axes move within ±LinearLimit() metres of the anchor.
  float LinearLimit() const { return linearLimit; }
  void SetLinearLimit(float metres) { linearLimit = metres, JointChanged(); }
  // Limited angular axes, degrees: x within [low, high]; y within ±AngularYLimit() (at most 85,
  // the frame's middle axis); z within ±AngularZLimit().
  float LowAngularXLimit() const { return lowAngularXLimit; }
  void SetLowAngularXLimit(float degrees) { lowAngularXLimit = degrees, JointChanged(); }
  float HighAngularXLimit() const { return highAngularXLimit; }
  void SetHighAngularXLimit(float degrees) { highAngularXLimit = degrees, JointChanged(); }
  float AngularYLimit() const { return angularYLimit; }
  void SetAngularYLimit(float degrees) { angularYLimit = degrees, JointChanged(); }
  float AngularZLimit() const { return angularZLimit; }
  void SetAngularZLimit(float degrees) { angularZLimit = degrees, JointChanged(); }

  template <class V>
  void Fields(V& v) {
    Joint::Fields(v);
    v("axis", axis);
    v("secondaryAxis", secondaryAxis);
    v("xMotion", xMotion);
    v("yMotion", yMotion);
    v("zMotion", zMotion);
    v("angularXMotion", angularXMotion);
    v("angularYMotion", angularYMotion);
    v("angularZMotion", angularZMotion);
    v("linearLimit", linearLimit);
    v("lowAngularXLimit", lowAngularXLimit);
    v("highAngularXLimit", highAngularXLimit);
    v("angularYLimit", angularYLimit);
    v("angularZLimit", angularZLimit);
  }

 private:
  Vector3 axis = Vector3::right;
  Vector3 secondaryAxis = Vector3::up;
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  float linearLimit = 0;
  float lowAngularXLimit = 0;
  float highAngularXLimit = 0;
  float angularYLimit = 0;
  float angularZLimit = 0;
};

}  // namespace engine
