/*
 * Holds a patrol route, its settings and the index of the point being walked to. The owner calls
 * Initialize once with the transform and agent to drive, then Update regularly; without both,
 * Update does nothing.
 */
#pragma once
// Walks a navmesh agent from point to point, in order or at random.
#include <string_view>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class NavMeshAgent;
// Declared here so that the specialisation at the end of the header can be written without another
// include.
template <class E>
struct EnumNames;
}  // namespace engine

namespace Ferrox::Runtime {

class PatrolSystem {
 public:
  enum class PatrolType { Random = 0, Sequential = 1 };

  void Initialize(engine::Transform* transform, engine::NavMeshAgent* agent);
  void Update();
  int GetCurrectPointIndex() const { return point; }
  PatrolType GetPatrolType() const { return patrolType; }
  void SetPatrolType(PatrolType value) { patrolType = value; }
  const std::vector<engine::Ref<engine::Transform>>& GetPoints() const { return points; }
  // Leaves the current index as it is; Update resets it to 0 if it no longer fits.
  void SetPoints(std::vector<engine::Ref<engine::Transform>> value) { points = std::move(value); }
  float GetUpdatePointDistance() const { return updatePointDistance; }
  void SetUpdatePointDistance(float value) { updatePointDistance = value; }
  void SetSeed(int seed) { rng.Reseed(seed); }

  template <class V>
  void Fields(V& v) {
    v("patrolType", patrolType);
    v("points", points);
    v("updatePointDistance", updatePointDistance);
  }

 private:
  PatrolType patrolType = PatrolType::Random;
  std::vector<engine::Ref<engine::Transform>> points;
  // The agent counts as arrived at this distance or closer.
  float updatePointDistance = 0.5f;
  engine::Ref<engine::Transform> transform;
  engine::Ref<engine::NavMeshAgent> agent;
  int point = 0;
  engine::Random rng{5};
};

}  // namespace Ferrox::Runtime

namespace engine {
template <>
struct EnumNames<Ferrox::Runtime::PatrolSystem::PatrolType> {
  // Listed in the order of the enum's values, so Random (0) comes first and Sequential (1) second.
  static constexpr std::string_view names[] = {"Random", "Sequential"};
};
}  // namespace engine
