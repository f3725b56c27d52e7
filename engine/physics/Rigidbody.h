#pragma once
// Makes its object (and the colliders on it and its children) move under forces and gravity.
// Setting the transform teleports the body. Until its object is active in a scene the body is
// not simulated: velocities are kept, forces are dropped.
#include <memory>
#include <string_view>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldJson.h"

namespace engine {

namespace physics_detail {
struct BodyProxy;
struct Internals;
}  // namespace physics_detail

// Axes a body may not move along or turn about (world axes), as bits.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Discrete steps can carry a small fast body (a grenade, a rocket) through a thin wall between
// two steps; the continuous modes sweep it along its motion and stop it at the first contact.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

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
  RigidbodyConstraints Constraints() const { return static_cast<RigidbodyConstraints>(constraints); }
  void SetConstraints(RigidbodyConstraints value);
  bool FreezeRotation() const { return Has(Constraints(), RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool value);
  engine::CollisionDetectionMode CollisionDetectionMode() const { return collisionDetectionMode; }
  void SetCollisionDetectionMode(engine::CollisionDetectionMode value);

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
    v("constraints", constraints);
    v("collisionDetectionMode", collisionDetectionMode);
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
  int constraints = 0;  // RigidbodyConstraints bits
  engine::CollisionDetectionMode collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
  Vector3 velocity;         // kept while not simulated
  Vector3 angularVelocity;  // kept while not simulated
  std::unique_ptr<physics_detail::BodyProxy> proxy;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::CollisionDetectionMode> {
  static constexpr std::string_view names[] = {"Discrete", "Continuous", "ContinuousDynamic",
                                               "ContinuousSpeculative"};
};
