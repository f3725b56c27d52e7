#pragma once
// Drives the simple AI's animator from its agent: the agent does not move the transform; after the
// animation step the transform takes the agent's next position, and the smoothed move (in the
// soldier's own axes) gives "Speed" and "Direction".
#include "engine/anim/Animator.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class NavMeshAgent;
}

namespace Ferrox::AI {

class AIController;
class AIAttackSystem;
class AIReloadSystem;

class AIAnimatorHandler : public engine::Behaviour {
 public:
  bool IsAiming() const { return isAiming; }
  void SetAiming(bool value) { isAiming = value; }
  bool IsCrouching() const { return isCrouching; }
  void SetCrouching(bool value) { isCrouching = value; }
  const engine::Vector2& Velocity() const { return velocity; }

  void Awake() override;
  void Start() override;
  void OnAnimatorMove() override;
  void LateUpdate() override;

  template <class V>
  void Fields(V&) {}

 private:
  void Step();

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<AIController> controller;
  engine::Ref<AIAttackSystem> attack;
  engine::Ref<AIReloadSystem> reload;
  bool isAiming = false;
  bool isCrouching = false;
  engine::Vector2 smoothDeltaPosition;
  engine::Vector2 velocity;
  int frameStepped = -1;
  int speedHash = 0, directionHash = 0, crouchHash = 0, shootHash = 0, reloadHash = 0;
};

}  // namespace Ferrox::AI
