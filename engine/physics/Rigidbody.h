#pragma once
// Makes its object (and the colliders on it and its children) move under forces and gravity.
// Setting the transform teleports the body. Until its object is active in a scene the body is
// not simulated: velocities are kept, forces are dropped.
#include <memory>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics_detail {
struct BodyProxy;
struct Internals;
}  // namespace physics_detail

enum class ForceMode {
  Force,          // N, continuous over the step
  Acceleration,   // m/s², continuous, mass ignored
  Impulse,        // N·s, at once
  VelocityChange  // m/s, at once, mass ignored
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return mass; }
  void SetMass(float value);
  float Drag() const { return drag; }
  void SetDrag(float value);
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  bool IsKinematic() const { return isKinematic; }
  void SetIsKinematic(bool value);
  // rad/s; the spin is clamped to it after each step.
  float MaxAngularVelocity() const { return maxAngularVelocity; }
  void SetMaxAngularVelocity(float value);

  Vector3 Velocity() const;
  void SetVelocity(const Vector3& value);
  Vector3 AngularVelocity() const;  // rad/s
  void SetAngularVelocity(const Vector3& value);

  // The body's pose as the simulation sees it.
  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 WorldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // Pushes away from `position`, shifted down by `upwardsModifier` for the direction, with
  // force × (1 − d / radius) where d is the distance to the body's nearest collider point
  // (nothing beyond the radius; no fall-off for radius 0). Applied at the centre of mass.
  void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // For kinematic bodies: reach this pose during the next step, pushing what is in the way.
  // A dynamic body is placed there at once.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  template <class V>
  void Fields(V& v) {
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("maxAngularVelocity", maxAngularVelocity);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend struct physics_detail::Internals;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  float maxAngularVelocity = 7.0f;
  Vector3 velocity;         // kept while not simulated
  Vector3 angularVelocity;  // kept while not simulated
  std::unique_ptr<physics_detail::BodyProxy> proxy;
};

}  // namespace engine
