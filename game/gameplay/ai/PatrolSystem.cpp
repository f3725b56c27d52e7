/*
 * Sends the agent to the current point on every Update until it is close enough, then picks the
 * next index, which is used from the following Update.
 */
#include "game/gameplay/ai/PatrolSystem.h"

#include "engine/nav/NavMeshAgent.h"

namespace Ferrox::Runtime {

void PatrolSystem::Initialize(engine::Transform* t, engine::NavMeshAgent* a) {
  transform.Reset(t);
  agent.Reset(a);
  point = patrolType == PatrolType::Sequential || points.empty()
              ? 0
              : rng.RangeInt(0, static_cast<int>(points.size()));
}

void PatrolSystem::Update() {
  auto* t = transform.get();
  auto* a = agent.get();
  if (points.empty() || !t || !a) return;
  // SetPoints may have shortened the list since the index was chosen.
  if (point < 0 || point >= static_cast<int>(points.size())) point = 0;
  auto* target = points[static_cast<size_t>(point)].get();
  if (target && engine::Vector3::Distance(t->Position(), target->Position()) > updatePointDistance) {
    a->SetDestination(target->Position());
    return;
  }
  // Arrived (or the point is gone): the next one.
  if (patrolType == PatrolType::Random)
    point = rng.RangeInt(0, static_cast<int>(points.size()));
  else
    point = (point + 1) % static_cast<int>(points.size());
}

}  // namespace Ferrox::Runtime
