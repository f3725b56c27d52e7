/*
 * Turns the crouch button into a target height and eases the capsule toward it. Initialize must
 * come first, as Update does nothing without a capsule and a transform. Update then reads the
 * input, lets Stand decide whether rising is allowed, and resizes; Headroom serves both the
 * decision and the resize.
 */
#include "game/gameplay/player/FPCrouch.h"

#include <algorithm>

#include "engine/base/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/player/INC.h"
#include "game/gameplay/player/UInput.h"

namespace Ferrox::Runtime {

void FPCrouch::Initialize(engine::Behaviour* owner, engine::Transform* playerTransform,
                          engine::CharacterController* cc) {
  component = owner;
  player = playerTransform;
  characterController = cc;
  // The height at this moment becomes the standing height, so call it while the capsule is at full
  // size.
  if (cc) wasControllerHeight = cc->Height();
  targetHeight = isCrouch ? crouchHeight : wasControllerHeight;
}

float FPCrouch::Headroom(float limit) const {
  auto* cc = characterController.get();
  auto* p = player.get();
  if (!cc || !p || limit <= 0) return limit;
  // Slightly narrower than the capsule, so a wall touching its side isn't taken for a ceiling.
  float radius = cc->Radius() * 0.95f;
  // Distance from the centre to the middle of the top cap: height 2 and radius 0.5 give 0.5. A
  // capsule shorter than its two caps would go negative, so it stops at 0.
  float half = std::max(cc->Height() / 2 - cc->Radius(), 0.0f);
  engine::Vector3 top = p->TransformPoint(cc->Center()) + engine::Vector3::up * half;
  engine::RaycastHit hit;
  // Starts inside the own capsule, which a cast never reports.
  if (!engine::Physics::SphereCast(top, radius, engine::Vector3::up, hit, limit + cc->SkinWidth(),
                                   engine::Physics::kDefaultRaycastLayers,
                                   engine::QueryTriggerInteraction::Ignore))
    return limit;
  return std::max(hit.distance - cc->SkinWidth(), 0.0f);
}

void FPCrouch::Stand() {
  auto* cc = characterController.get();
  // Rising from 0.7 to 2 asks for 1.3 m and is refused below 1.29, which leaves a centimetre of
  // slack.
  if (cc && Headroom(wasControllerHeight - cc->Height()) < wasControllerHeight - cc->Height() - 0.01f) return;
  isCrouch = false;
  targetHeight = wasControllerHeight;
}

void FPCrouch::Update() {
  auto* cc = characterController.get();
  auto* p = player.get();
  if (!cc || !p) return;
  // One else-if chain handles the button, so the press that starts a OncePress crouch can't also
  // end it in the same frame.
  if (UInput::GetButtonDown(INC::CROUCH) && !isCrouch) {
    isCrouch = true;
    targetHeight = crouchHeight;
  } else if (crouchType == CrouchType::OncePress && UInput::GetButtonDown(INC::CROUCH) && isCrouch) {
    Stand();
  } else if (crouchType == CrouchType::Hold && UInput::GetButtonUp(INC::CROUCH) && isCrouch) {
    Stand();
  }
  // A Hold crouch refused under a bar stands once there is room again.
  if (crouchType == CrouchType::Hold && isCrouch && !UInput::GetButton(INC::CROUCH) &&
      !UInput::GetButtonDown(INC::CROUCH))
    Stand();

  float old = cc->Height();
  // At smooth 5 and a 0.02 s frame the share is 0.1: from 2 toward 0.7 gives 1.87, and the player
  // then moves down by 0.065.
  float next = engine::Mathf::Lerp(old, targetHeight, smooth * engine::Time::DeltaTime());
  // Checked again on each growing step, since something may have moved overhead after Stand
  // agreed.
  if (next > old) next = std::min(next, old + Headroom(next - old));
  if (next == old) return;
  cc->SetHeight(next);
  p->SetPosition(p->Position() + engine::Vector3::up * ((next - old) / 2));
}

}  // namespace Ferrox::Runtime
