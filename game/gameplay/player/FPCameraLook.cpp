/*
 * Turns look input into rotation of two transforms. Each RotationHandler call adds the frame's
 * input to two stored targets, clamps the camera's one and writes both out, directly or through a
 * slerp. The targets, not the transforms, are the master copy, so a rotation set on a transform
 * from elsewhere is overridden unless ResetTargets reads it back in. Initialize has to run first,
 * since nothing is written while the transform references are empty.
 */
#include "game/gameplay/player/FPCameraLook.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "game/core/App.h"
#include "game/gameplay/player/INC.h"
#include "game/gameplay/player/UInput.h"

namespace Ferrox::Runtime {

using engine::Quaternion;

void FPCameraLook::Initialize(engine::Transform* playerTransform, engine::Transform* cameraTransform) {
  player = playerTransform;
  camera = cameraTransform;
  ResetTargets();
}

void FPCameraLook::ResetTargets() {
  if (auto* p = player.get()) m_PlayerTargetRot = p->LocalRotation();
  if (auto* c = camera.get()) m_CameraTargetRot = c->LocalRotation();
  targetRot = Quaternion::identity;
}

void FPCameraLook::RotationHandler() {
  const float sensitivity = OVFramework::Framework::App::Sensitivity();
  float yaw = UInput::GetAxis(INC::CAM_VERTICAL) * xSensitivity * sensitivity;
  float pitch = UInput::GetAxis(INC::CAM_HORIZONTAL) * ySensitivity * sensitivity;
  // Zeroed once read, so a value that nobody writes again is not applied a second time on the next
  // frame.
  UInput::SetAxis(INC::CAM_VERTICAL, 0);
  UInput::SetAxis(INC::CAM_HORIZONTAL, 0);

  if (yaw != 0 || pitch != 0) {
    m_PlayerTargetRot = m_PlayerTargetRot * Quaternion::Euler(0, yaw, 0);
    m_CameraTargetRot = m_CameraTargetRot * Quaternion::Euler(-pitch, 0, 0);
  } else if (!(targetRot == Quaternion::identity)) {
    float assistYaw = targetRot.EulerAngles().y;
    engine::Log::Debug("Y:{}", assistYaw);
    m_PlayerTargetRot = m_PlayerTargetRot * Quaternion::Euler(0, assistYaw, 0);
  }
  // Cleared in every call, so a pending rotation is dropped, not queued, when look input wins.
  targetRot = Quaternion::identity;

  if (clampVerticalRotation || clampHorizontalRotation) m_CameraTargetRot = ClampRotation(m_CameraTargetRot);

  auto* p = player.get();
  auto* c = camera.get();
  if (smooth) {
    // At the default smoothTime of 15 and a 1/60 s frame t is 0.25, a quarter of the remaining
    // turn per frame.
    float t = smoothTime * engine::Time::DeltaTime();
    if (p) p->SetLocalRotation(Quaternion::Slerp(p->LocalRotation(), m_PlayerTargetRot, t));
    if (c) c->SetLocalRotation(Quaternion::Slerp(c->LocalRotation(), m_CameraTargetRot, t));
  } else {
    if (p) p->SetLocalRotation(m_PlayerTargetRot);
    if (c) c->SetLocalRotation(m_CameraTargetRot);
  }
  UpdateCursorLock();
}

void FPCameraLook::UpdateCursorLock() {
  if (lockCursor) InternalLockUpdate();
}

void FPCameraLook::SetCursorLock(bool value) {
  m_cursorIsLocked = value;
  engine::Cursor::SetLockState(value ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
  engine::Cursor::SetVisible(!value);
}

Quaternion FPCameraLook::ClampRotation(Quaternion q) const {
  // A half-turn leaves w at 0: there is no finite tangent to clamp, so keep the rotation.
  if (std::abs(q.w) < 1e-7f) return q;
  // After division by w, x is the tangent of half the pitch, so it can be clamped as a plain
  // angle. A pitch of 120 degrees gives x = tan 60 = 1.732, which atan turns back into 120; the
  // limit 90 makes x = tan 45 = 1, and normalizing yields x = w = 0.707.
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1;
  constexpr float kTwoRadToDeg = 114.59156f;     // 2 * 180 / pi
  constexpr float kHalfDegToRad = 0.008726646f;  // pi / 360
  if (clampVerticalRotation) {
    float angle = kTwoRadToDeg * std::atan(q.x);
    angle = engine::Mathf::Clamp(angle, minimumX, maximumX);
    q.x = std::tan(kHalfDegToRad * angle);
  }
  if (clampHorizontalRotation) {
    float angle = kTwoRadToDeg * std::atan(q.y);
    angle = engine::Mathf::Clamp(angle, minimumY, maximumY);
    q.y = std::tan(kHalfDegToRad * angle);
  }
  return q.Normalized();
}

}  // namespace Ferrox::Runtime
