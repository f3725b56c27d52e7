#pragma once
// Walks its object over the world's navmesh toward a destination, avoiding other agents. The
// crowd moves agents once per frame after Update and its routines; y follows the mesh surface.
#include <string_view>

#include "engine/base/Vector3.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/scene/Behaviour.h"

namespace engine {

namespace detail {
class NavWorld;
}

// Quality of the avoidance among agents; None walks through other agents.
enum class ObstacleAvoidanceType { None, Low, Medium, High };

template <class E>
struct EnumNames;
template <>
struct EnumNames<ObstacleAvoidanceType> {
  static constexpr std::string_view names[] = {"None", "Low", "Medium", "High"};
};

class NavMeshAgent : public Behaviour {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  float Speed() const { return speed; }
  void SetSpeed(float value);
  float Acceleration() const { return acceleration; }
  void SetAcceleration(float value);
  // Degrees per second the object turns toward its heading.
  float AngularSpeed() const { return angularSpeed; }
  void SetAngularSpeed(float value);
  // The agent stops once the rest of its path is this short.
  float StoppingDistance() const { return stoppingDistance; }
  void SetStoppingDistance(float value);
  float Radius() const { return radius; }
  void SetRadius(float value);
  float Height() const { return height; }
  void SetHeight(float value);
  ObstacleAvoidanceType ObstacleAvoidance() const { return avoidance; }
  void SetObstacleAvoidance(ObstacleAvoidanceType value);
  // With false the simulation runs but leaves the transform alone (see NextPosition).
  bool UpdatePosition() const { return updatePosition; }
  void SetUpdatePosition(bool value) { updatePosition = value; }
  bool UpdateRotation() const { return updateRotation; }
  void SetUpdateRotation(bool value) { updateRotation = value; }

  // Asks for a path to the mesh point nearest `target`. False, leaving the current path, when the
  // agent is not on the mesh or the target is not near it.
  bool SetDestination(const Vector3& target);
  // The point on the mesh the agent is heading for.
  const Vector3& Destination() const { return destination; }
  // A stopped agent brakes and waits, keeping its destination.
  bool IsStopped() const { return stopped; }
  void SetIsStopped(bool value);
  // Moves the agent to the mesh point nearest `position` and drops its path; false off the mesh.
  bool Warp(const Vector3& position);
  void ResetPath();

  // Along the path; infinity while the path is being computed, 0 without a destination.
  float RemainingDistance() const;
  bool PathPending() const;
  bool HasPath() const;
  NavMeshPathStatus PathStatus() const;
  Vector3 Velocity() const;
  // The simulated position, which the transform follows when UpdatePosition is set.
  Vector3 NextPosition() const;
  bool IsOnNavMesh() const { return crowdIndex >= 0; }

  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("angularSpeed", angularSpeed);
    v("stoppingDistance", stoppingDistance);
    v("radius", radius);
    v("height", height);
    v("obstacleAvoidance", avoidance);
    v("updatePosition", updatePosition);
    v("updateRotation", updateRotation);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::NavWorld;

  bool Place(const Vector3& position, bool keepPath);
  void RemoveFromCrowd();
  void BeforeCrowdUpdate();
  void AfterCrowdUpdate(float dt);
  bool RequestTarget();
  void Brake();
  void PushParameters();
  void ClearPath();

  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  ObstacleAvoidanceType avoidance = ObstacleAvoidanceType::Medium;
  bool updatePosition = true;
  bool updateRotation = true;

  detail::NavWorld* nav = nullptr;
  int crowdIndex = -1;
  Vector3 lastSynced;  // transform position last written or seen, to notice outside moves
  Vector3 destination;
  Vector3 arrivedAt;  // end of the path when the agent stopped there
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  bool hasDestination = false;
  bool arrived = false;
  bool stopped = false;
  bool finalApproach = false;  // avoidance is off for the last stretch
};

}  // namespace engine
