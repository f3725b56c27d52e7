/*
 * Poses bones by analytic and iterative inverse kinematics. The two components gather their
 * transforms in LateUpdate and pass them to free solver functions, which write rotations straight
 * back into the hierarchy. Turning a bone moves everything below it, so the solvers work from the
 * root outwards and read positions again after each turn.
 */
#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
constexpr float kEpsilon = 1e-5f;

// A unit vector perpendicular to `axis`, taken from `preferred` when it is not along the axis.
Vector3 Perpendicular(const Vector3& axis, const Vector3& preferred, const Vector3& fallback) {
  // A candidate nearly parallel to the axis leaves almost nothing after projection, and
  // normalising that would give a meaningless direction. For a unit axis the search ends by right
  // at the latest, since up and right cannot both lie along it.
  for (const Vector3& candidate : {preferred, fallback, Vector3::up, Vector3::right}) {
    Vector3 p = Vector3::ProjectOnPlane(candidate, axis);
    if (p.SqrMagnitude() > 1e-8f) return p.Normalized();
  }
  return Vector3::up;
}
}  // namespace

void SolveTwoBoneIK(Transform& upper, Transform& mid, Transform& end, const Vector3& target,
                    const Vector3& bendHint, float weight) {
  weight = Mathf::Clamp01(weight);
  if (weight <= 0) return;
  // Taken before any rotation: the bone lengths and the current bend must come from the incoming
  // pose.
  const Vector3 a = upper.Position(), b = mid.Position(), c = end.Position();
  const float upperLength = (b - a).Magnitude(), lowerLength = (c - b).Magnitude();
  if (upperLength < kEpsilon || lowerLength < kEpsilon) return;
  const Vector3 goal = Vector3::Lerp(c, target, weight);
  Vector3 toGoal = goal - a;
  float distance = toGoal.Magnitude();
  if (distance < kEpsilon) return;
  const Vector3 u = toGoal / distance;
  // Out of reach: straighten; too close: fold as far as the bones allow.
  distance = std::clamp(distance, std::abs(upperLength - lowerLength) + kEpsilon,
                        upperLength + lowerLength - kEpsilon);
  // Law of cosines: the angle at the upper joint between the goal and the middle joint.
  const float cosA =
      std::clamp((upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                     (2 * upperLength * distance),
                 -1.0f, 1.0f);
  const float sinA = std::sqrt(1 - cosA * cosA);
  const Vector3 v = Perpendicular(u, bendHint, b - a);
  const Vector3 newMid = a + (u * cosA + v * sinA) * upperLength;

  // Multiplying on the left applies the turn in world space, on top of the rotation the bone
  // already has, so its twist is carried along.
  upper.SetRotation(Quaternion::FromToRotation(b - a, newMid - a) * upper.Rotation());
  // The first turn has moved both joints, so the positions read earlier no longer hold. The second
  // turn aims at the clamped point rather than the goal, which may be out of reach.
  const Vector3 midNow = mid.Position(), endNow = end.Position();
  mid.SetRotation(Quaternion::FromToRotation(endNow - midNow, a + u * distance - midNow) * mid.Rotation());
}

void SolveAimIK(Transform* const* bones, int count, Transform& aim, const Vector3& target, float weight,
                int iterations) {
  weight = Mathf::Clamp01(weight);
  if (count <= 0 || weight <= 0) return;
  // Kept as local rotations, so that the final blend can treat each bone by itself, whatever its
  // parents have done.
  std::vector<Quaternion> animated(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) animated[static_cast<size_t>(i)] = bones[i]->LocalRotation();
  for (int pass = 0; pass < std::max(1, iterations); ++pass) {
    for (int i = 0; i < count; ++i) {
      Transform& bone = *bones[i];
      const Vector3 pivot = bone.Position();
      const Vector3 aimDir = aim.Forward();
      // Aim from the pivot so a long offset (the weapon ahead of the chest) still converges.
      const Vector3 toTarget = target - pivot;
      const Vector3 aimPoint = aim.Position() - pivot;
      const Vector3 along = aimPoint + aimDir * std::max(toTarget.Magnitude() - aimPoint.Magnitude(), 0.0f);
      // A direction cannot be taken from a vector of almost no length. The threshold applies to
      // the squared length, so it corresponds to about 0.003 units.
      if (toTarget.SqrMagnitude() < kEpsilon || along.SqrMagnitude() < kEpsilon) continue;
      // For three bones the shares are 1/3, 1/2 and 1 of what is left at each step, so each takes
      // about a third of the whole correction.
      const float share = 1.0f / static_cast<float>(count - i);
      const Quaternion turn =
          Quaternion::Slerp(Quaternion::identity, Quaternion::FromToRotation(along, toTarget), share);
      bone.SetRotation(turn * bone.Rotation());
    }
  }
  if (weight < 1) {
    for (int i = 0; i < count; ++i)
      bones[i]->SetLocalRotation(
          Quaternion::Slerp(animated[static_cast<size_t>(i)], bones[i]->LocalRotation(), weight));
  }
}

void LimbIK::LateUpdate() {
  Transform* e = end.get();
  Transform* t = target.get();
  // The limb needs two ancestors above its end; without them, or without a target, the pose stays
  // as it was.
  if (!e || !t || !e->Parent() || !e->Parent()->Parent()) return;
  Transform& m = *e->Parent();
  Transform& u = *m.Parent();
  const Vector3 bend = hint ? hint->Position() - m.Position() : transform().TransformDirection(bendDirection);
  SolveTwoBoneIK(u, m, *e, t->Position(), bend, weight);
  // Follows the solve, because turning the upper bones also turns the end. It has its own weight,
  // so it can act even when the position weight is zero.
  if (rotationWeight > 0)
    e->SetRotation(Quaternion::Slerp(e->Rotation(), t->Rotation(), Mathf::Clamp01(rotationWeight)));
}

void AimIK::LateUpdate() {
  Transform* a = aim.get();
  if (!a) return;
  // Unset bones are dropped, so the shares are worked out over those that remain.
  std::vector<Transform*> chain;
  for (auto& b : bones)
    if (Transform* t = b.get()) chain.push_back(t);
  SolveAimIK(chain.data(), static_cast<int>(chain.size()), *a, target ? target->Position() : targetPosition,
             weight, iterations);
}

}  // namespace engine
