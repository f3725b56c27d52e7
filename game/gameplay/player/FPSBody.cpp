/*
 * Feeds four animator parameters from the input axes and the controller's state, then eases the
 * body's local height toward a standing or crouched value. Update runs both steps each frame, but
 * only while a controller is present. The axes give direction only; the controller's gait gives
 * the size.
 */
#include "game/gameplay/player/FPSBody.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/gameplay/player/INC.h"
#include "game/gameplay/player/UInput.h"

namespace Ferrox::Runtime {

// Hashed on the first call and kept in a function static, so later calls skip the string work.
int FPSBody::SPEED_HASH() {
  static const int h = engine::Animator::StringToHash(SPEED);
  return h;
}
int FPSBody::DIRECTION_HASH() {
  static const int h = engine::Animator::StringToHash(DIRECTION);
  return h;
}
int FPSBody::CROUCH_HASH() {
  static const int h = engine::Animator::StringToHash(CROUCH);
  return h;
}
int FPSBody::GROUNDED_HASH() {
  static const int h = engine::Animator::StringToHash(GROUNDED);
  return h;
}

void FPSBody::Awake() {
  if (!animator.get()) animator = GetComponent<engine::Animator>();
  if (!controller.get()) {
    engine::Log::Error("{}: FPSBody needs its controller", gameObject().Name());
    SetEnabled(false);
  }
}

void FPSBody::Update() {
  if (!controller.get()) return;
  UpdateAnimationParameters();
  ProcessingBodyHeight();
}

float FPSBody::Fixed(float axis) const {
  if (axis == 0) return 0;
  auto* c = controller.get();
  if (!c) return 0;
  // Only the sign of the axis survives: -0.3 while sprinting gives 2 * -1 = -2.
  float k = c->IsWalking() ? 0.5f : c->IsRunning() ? 1.0f : c->IsSprinting() ? 2.0f : 0.0f;
  return k * engine::Mathf::Sign(axis);
}

float FPSBody::GetFixedSpeed() const { return Fixed(UInput::GetAxis(INC::CHAR_VERTICAL)); }
float FPSBody::GetFixedDirection() const { return Fixed(UInput::GetAxis(INC::CHAR_HORIZONTAL)); }

void FPSBody::UpdateAnimationParameters() {
  auto* a = animator.get();
  auto* c = controller.get();
  if (!a || !c) return;
  // Writes only when the animator holds a different value.
  auto setFloat = [a](int hash, float value) {
    if (a->GetFloat(hash) != value) a->SetFloat(hash, value);
  };
  auto setBool = [a](int hash, bool value) {
    if (a->GetBool(hash) != value) a->SetBool(hash, value);
  };
  setFloat(SPEED_HASH(), GetFixedSpeed());
  setFloat(DIRECTION_HASH(), GetFixedDirection());
  setBool(CROUCH_HASH(), c->GetCrouchSystem().IsCrouch());
  setBool(GROUNDED_HASH(), c->IsGrounded());
}

void FPSBody::ProcessingBodyHeight() {
  auto* c = controller.get();
  if (!c) return;
  float target = c->GetCrouchSystem().IsCrouch() ? crouchBodyHeight : stayBodyHeight;
  engine::Vector3 local = transform().LocalPosition();
  // Within 1 cm the height is left as it is, which ends the easing.
  if (std::abs(local.y - target) < 0.01f) return;
  // At 7 per second and a 0.02 s frame t is 0.14, so -1.55 moves to -1.41 on the way to -0.55. The
  // clamp stops a long frame from overshooting.
  float t = engine::Mathf::Clamp01(moveHeightsmooth * engine::Time::DeltaTime());
  local.y = engine::Mathf::Lerp(local.y, target, t);
  transform().SetLocalPosition(local);
}

}  // namespace Ferrox::Runtime
