/*
 * Runs once per animator IK pass: the foot step copies weights from animator floats and casts a
 * ray down for each foot, then the upper-body step hands over the look-at weights and point. Awake
 * must have found the animator and foot bones first, since without them the steps return early.
 */
#include "game/gameplay/player/InverseKinematics.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "game/gameplay/player/INC.h"

namespace Ferrox::Runtime {

using engine::AvatarIKGoal;
using engine::Quaternion;
using engine::Vector3;

void InverseKinematics::Awake() {
  animator = GetComponent<engine::Animator>();
  if (auto* a = animator.get()) {
    leftFoot = a->GetBoneTransform(engine::HumanBodyBones::LeftFoot);
    rightFoot = a->GetBoneTransform(engine::HumanBodyBones::RightFoot);
  }
  int player = engine::LayerMask::NameToLayer(std::string(LNC::PLAYER));
  // A negative index means the layer does not exist, and shifting by it would be undefined, so the
  // mask then covers all layers. Otherwise one bit is cleared: layer 8 gives ~(1 << 8), and the
  // ray passes through the player's own layer.
  ignoreLayer = player >= 0 ? ~(1 << player) : ~0;
}

void InverseKinematics::OnAnimatorIK(int) {
  FootIK();
  UpperBodyIK();
}

// The ray starts at the pivot, but the foot keeps its own x and z; only the height comes from the
// hit. A hit at y = 1.2 with an offset of 0.1 puts the goal at y = 1.3. When the ray misses,
// neither goal is set.
void InverseKinematics::PlaceFoot(AvatarIKGoal goal, engine::Transform* pivot, engine::Transform* foot) {
  auto* a = animator.get();
  if (!a || !pivot || !foot) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(pivot->Position(), Vector3::down, hit, engine::Physics::kInfinity,
                                ignoreLayer))
    return;
  Quaternion footRotation = foot->Rotation();
  // The tilt from the foot's up to the ground normal is multiplied on the left, so it acts in
  // world space on top of the animated rotation.
  Quaternion rotation = Quaternion::FromToRotation(foot->Up(), hit.normal) * footRotation;
  // Keep the foot's own heading; the swapped component leaves a non-unit quaternion, so normalise.
  rotation.y = footRotation.y;
  rotation = rotation.Normalized();
  Vector3 position{foot->Position().x, hit.point.y, foot->Position().z};
  position += Vector3::up * footOffsetY;
  a->SetIKPosition(goal, position);
  a->SetIKRotation(goal, rotation);
}

void InverseKinematics::FootIK() {
  auto* a = animator.get();
  if (!a || !active || !footIKActive) return;
  // The animation decides through these floats how firmly each foot is planted, and one value
  // drives both position and rotation.
  leftFootWeight = a->GetFloat("IK Left Foot");
  rightFootWeight = a->GetFloat("IK Right Foot");
  a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, leftFootWeight);
  a->SetIKRotationWeight(AvatarIKGoal::LeftFoot, leftFootWeight);
  a->SetIKPositionWeight(AvatarIKGoal::RightFoot, rightFootWeight);
  a->SetIKRotationWeight(AvatarIKGoal::RightFoot, rightFootWeight);
  PlaceFoot(AvatarIKGoal::LeftFoot, leftFootPivot.get(), leftFoot.get());
  PlaceFoot(AvatarIKGoal::RightFoot, rightFootPivot.get(), rightFoot.get());
}

void InverseKinematics::UpperBodyIK() {
  auto* a = animator.get();
  if (!a || !active || !headIKActive) return;
  a->SetLookAtWeight(upperBodyIKWeight, bodyIKWeight, headIKWeight, eyesIKWeight, clampWeight);
  a->SetLookAtPosition(lookAtDirection);
}

}  // namespace Ferrox::Runtime
