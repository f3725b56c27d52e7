/*
 * Pins the left hand to a target transform through the animator's IK pass; both components share
 * HoldLeftHand and differ only in when they let go.
 */
#include "game/gameplay/level/EnemyIK.h"

#include "engine/scene/GameObject.h"

namespace {
void HoldLeftHand(engine::Animator& animator, engine::Transform* target, float weight) {
  using engine::AvatarIKGoal;
  // The weights are written before the early return, so a weight of 0 really releases the hand
  // instead of leaving the last weight in force.
  animator.SetIKPositionWeight(AvatarIKGoal::LeftHand, weight);
  animator.SetIKRotationWeight(AvatarIKGoal::LeftHand, weight);
  if (weight <= 0 || !target) return;
  animator.SetIKPosition(AvatarIKGoal::LeftHand, target->Position());
  animator.SetIKRotation(AvatarIKGoal::LeftHand, target->Rotation());
}
}  // namespace

void EnemyIK::Awake() {
  if (!animator) animator.Reset(GetComponent<engine::Animator>());
}

void EnemyIK::OnAnimatorIK(int /*layerIndex*/) {
  engine::Animator* a = animator.get();
  engine::Transform* target = leftHandIk.get();
  if (!a || !target) return;
  SoldierAI::SoldierAgent* agent = soldierAgent.get();
  // Without an agent the hand stays held.
  HoldLeftHand(*a, target, agent && agent->IsGunReloading() ? 0.0f : 1.0f);
}

void EnemyIKStore::Awake() {
  if (!animator) animator.Reset(GetComponent<engine::Animator>());
}

void EnemyIKStore::OnAnimatorIK(int /*layerIndex*/) {
  engine::Animator* a = animator.get();
  if (a && leftHandIk) HoldLeftHand(*a, leftHandIk.get(), 1.0f);
}
