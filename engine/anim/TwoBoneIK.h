#pragma once
// Inverse kinematics on bones (transforms): a two-bone limb reaching a point (a hand on a
// weapon's grip, a foot on the ground) and a chain of bones turning so an aim transform points at
// a target (a soldier's weapon at the player). Both run after the animator has posed the bones,
// in LateUpdate, so they correct this frame's pose.
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

// Rotates `upper` and `mid` (world rotations; `end` is a descendant of `mid`) so that `end` reaches
// `target`, or as close as the limb's length allows (the limb then points straight at it). The
// limb bends towards `bendHint` (a world direction, e.g. the knee's forward); when the hint lies
// along the limb, the current bend is kept. `weight` in [0, 1] moves the goal from where the
// end is towards the target.
void SolveTwoBoneIK(Transform& upper, Transform& mid, Transform& end, const Vector3& target,
                    const Vector3& bendHint, float weight = 1);

// Turns `bones` (outermost first, each an ancestor of `aim`) so that `aim`'s forward points at
// `target`: each pass shares the remaining correction out along the chain, the last bone taking
// the rest. `weight` blends from the animated pose to the aimed one.
void SolveAimIK(Transform* const* bones, int count, Transform& aim, const Vector3& target, float weight = 1,
                int iterations = 3);

// A limb ending at `end` (its parent the middle joint, the grandparent the upper joint) reaching
// `target` (its position, and with `rotationWeight` its rotation).
class LimbIK : public Behaviour {
 public:
  Ref<Transform> end;
  Ref<Transform> target;
  Ref<Transform> hint;                       // optional: bend towards this point
  Vector3 bendDirection = Vector3::forward;  // without a hint: in this object's space
  float weight = 1;
  float rotationWeight = 0;

  void LateUpdate() override;

  template <class V>
  void Fields(V& v) {
    v("end", end);
    v("target", target);
    v("hint", hint);
    v("bendDirection", bendDirection);
    v("weight", weight);
    v("rotationWeight", rotationWeight);
  }
};

// Turns a chain of bones so `aim`'s forward points at `target` (a transform) or `targetPosition`.
class AimIK : public Behaviour {
 public:
  std::vector<Ref<Transform>> bones;  // outermost first, e.g. Spine, Chest
  Ref<Transform> aim;                 // e.g. the weapon's muzzle or the weapon socket
  Ref<Transform> target;
  Vector3 targetPosition;  // world, used without a target
  float weight = 1;
  int iterations = 3;

  void LateUpdate() override;

  template <class V>
  void Fields(V& v) {
    v("bones", bones);
    v("aim", aim);
    v("target", target);
    v("targetPosition", targetPosition);
    v("weight", weight);
    v("iterations", iterations);
  }
};

}  // namespace engine
