/*
 * Moves the soldier to where its nav agent wants to be and turns that movement into animator
 * values. Awake collects the sibling components, any of which may be missing, and the parameter
 * hashes. Then one step per frame measures the gap to the agent, smooths it, closes it and
 * publishes the result with the crouch, shoot and reload states.
 */
#include "game/gameplay/ai/AIAnimatorHandler.h"

#include <algorithm>
#include <type_traits>

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/gameplay/ai/AIAttackSystem.h"
#include "game/gameplay/ai/AIController.h"
#include "game/gameplay/ai/AIReloadSystem.h"

namespace Ferrox::AI {

using engine::Vector3;

void AIAnimatorHandler::Awake() {
  animator.Reset(GetComponent<engine::Animator>());
  agent.Reset(GetComponent<engine::NavMeshAgent>());
  controller.Reset(GetComponent<AIController>());
  attack.Reset(GetComponent<AIAttackSystem>());
  reload.Reset(GetComponent<AIReloadSystem>());
  speedHash = engine::Animator::StringToHash("Speed");
  directionHash = engine::Animator::StringToHash("Direction");
  crouchHash = engine::Animator::StringToHash("IsCrouching");
  shootHash = engine::Animator::StringToHash("IsShooting");
  reloadHash = engine::Animator::StringToHash("IsReloading");
}

void AIAnimatorHandler::Start() {
  if (auto* a = agent.get()) a->SetUpdatePosition(false);
}

// With an animator the move happens in its hook; without one (or a disabled one) in late update.
void AIAnimatorHandler::OnAnimatorMove() { Step(); }
void AIAnimatorHandler::LateUpdate() { Step(); }

void AIAnimatorHandler::Step() {
  // Both hooks can fire in one frame; a second pass would find the gap already closed and drag the
  // smoothed value towards zero.
  if (frameStepped == engine::Time::FrameCount()) return;
  frameStepped = engine::Time::FrameCount();
  auto* a = agent.get();
  if (!a) return;
  const float dt = engine::Time::DeltaTime();
  Vector3 world = a->NextPosition() - transform().Position();
  engine::Vector2 delta{Vector3::Dot(transform().Right(), world), Vector3::Dot(transform().Forward(), world)};
  // A 0.03 s frame moves the average a fifth of the way; from 0.15 s on it takes the new value
  // whole.
  float k = std::min(1.0f, dt / 0.15f);
  smoothDeltaPosition = engine::Vector2::Lerp(smoothDeltaPosition, delta, k);
  // Skipped for a near-zero frame time, which would blow up the division; the last velocity stays.
  if (dt > 1e-5f) velocity = smoothDeltaPosition / dt;
  transform().SetPosition(a->NextPosition());
  auto* anim = animator.get();
  if (!anim) return;
  auto set = [&](int hash, auto value) {
    if (!anim->HasParameter(hash)) return;
    if constexpr (std::is_same_v<decltype(value), bool>)
      anim->SetBool(hash, value);
    else
      anim->SetFloat(hash, value);
  };
  set(speedHash, velocity.y);
  set(directionHash, velocity.x);
  if (auto* c = controller.get()) set(crouchHash, c->IsCrouch());
  if (auto* s = attack.get()) set(shootHash, s->IsAttacking());
  if (auto* r = reload.get()) set(reloadHash, r->IsReloading());
}

}  // namespace Ferrox::AI
