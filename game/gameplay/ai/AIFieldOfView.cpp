/*
 * Finds the live characters a soldier can see and keeps them as a list for others to read by
 * index. Update counts game time and runs FindVisibleTargets, which rebuilds the list from scratch
 * with physics queries, so an index means nothing after the next look. CastView and
 * DirectionFromAngle answer separate questions about single view directions and leave the list
 * alone.
 */
#include "game/gameplay/ai/AIFieldOfView.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/gameplay/player/IHealth.h"

namespace Ferrox::AI {

using engine::Vector3;

engine::Transform* AIFieldOfView::GetVisibleTarget(int index) const {
  if (index < 0 || index >= GetVisibleTargetsCount()) return nullptr;
  return visibleTargets[static_cast<size_t>(index)].get();
}

void AIFieldOfView::SetVisibleTarget(int index, engine::Transform* value) {
  if (index < 0 || index >= GetVisibleTargetsCount()) return;
  visibleTargets[static_cast<size_t>(index)].Reset(value);
}

void AIFieldOfView::SetVisibleTargetsRange(std::vector<engine::Transform*> list) {
  visibleTargets.clear();
  for (auto* t : list) visibleTargets.emplace_back(t);
}

Vector3 AIFieldOfView::DirectionFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += transform().EulerAngles().y;
  float a = angleInDegrees * engine::Mathf::Deg2Rad;
  // Angle 0 points along +z and 90 along +x: sin 90 = 1 and cos 90 = 0 give (1, 0, 0).
  return {std::sin(a), 0, std::cos(a)};
}

ViewCast AIFieldOfView::CastView(float globalAngle) const {
  Vector3 dir = DirectionFromAngle(globalAngle, true);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(transform().Position(), dir, hit, viewRadius, obstacleMask))
    return {true, hit.point, hit.distance, globalAngle};
  return {false, transform().Position() + dir * viewRadius, viewRadius, globalAngle};
}

void AIFieldOfView::FindVisibleTargets() {
  visibleTargets.clear();
  const Vector3 origin = transform().Position();
  const Vector3 forward = transform().Forward();
  for (auto* collider : engine::Physics::OverlapSphere(origin, viewRadius, targetMask)) {
    auto& target = collider->transform();
    if (&target == &transform()) continue;
    auto* health = collider->gameObject().GetComponent<Runtime::IHealth>();
    if (!health) continue;
    Vector3 to = target.Position() - origin;
    float distance = to.Magnitude();
    // The whole cone is halved for each side, so 120 allows less than 60 degrees off forward. A
    // target at the same spot has no direction and skips this test.
    if (distance > 1e-5f && Vector3::Angle(forward, to / distance) >= viewAngle / 2) continue;
    if (!health->IsAlive()) continue;
    // The ray stops at the target's distance, so obstacles behind it do not hide it.
    if (distance > 1e-5f && engine::Physics::Raycast(origin, to / distance, distance, obstacleMask)) continue;
    visibleTargets.emplace_back(&target);
  }
}

void AIFieldOfView::Update() {
  timer += engine::Time::DeltaTime();
  if (timer < kInterval) return;
  // Keeps the remainder, so 0.25 s leaves 0.05 s towards the next look.
  timer -= kInterval;
  FindVisibleTargets();
}

}  // namespace Ferrox::AI
