/*
 * Each Update reads the lean buttons, eases the camera's local x toward one side or back to its
 * initial place, and blends a roll into the rotation target held by the look. The two parts
 * therefore meet in the look's target, not in the camera's own rotation. Initialize records the
 * neutral pose and must run first.
 */
#include "game/gameplay/player/CameraTilt.h"

#include "engine/base/Mathf.h"
#include "engine/scene/Time.h"
#include "game/gameplay/player/FPCameraLook.h"
#include "game/gameplay/player/INC.h"
#include "game/gameplay/player/UInput.h"

namespace Ferrox::Runtime {

using engine::Mathf::SmoothStep;

void CameraTilt::Initialize(engine::Transform* cameraTransform, FPCameraLook* look) {
  camera = cameraTransform;
  cameraLook = look;
  if (cameraTransform) {
    originalAngle = cameraTransform->LocalEulerAngles().x;
    originalOutput = cameraTransform->LocalPosition().x;
  }
}

void CameraTilt::Update() {
  auto* c = camera.get();
  if (!c || !cameraLook) return;
  const float dt = engine::Time::DeltaTime();
  targetCameraPos = c->LocalPosition();
  targetCameraQuatRot = cameraLook->GetCameraTargetRot();
  targetCameraEulerRot = targetCameraQuatRot.EulerAngles();
  targetCameraEulerRot.y = 0;

  // Right is tested first, so holding both buttons leans right.
  if (UInput::GetButton(INC::RIGHT_TILT)) {
    targetCameraPos.x = SmoothStep(targetCameraPos.x, outputRange, outputSpeed * dt);
    targetCameraEulerRot.z = -angle;
    isTilt = true;
  } else if (UInput::GetButton(INC::LEFT_TILT)) {
    targetCameraPos.x = SmoothStep(targetCameraPos.x, -outputRange, outputSpeed * dt);
    targetCameraEulerRot.z = angle;
    isTilt = true;
  } else {
    targetCameraPos.x = SmoothStep(targetCameraPos.x, originalOutput, outputSpeed * dt);
    // The neutral roll is the negated initial pitch; the camera is authored level, so it is 0.
    targetCameraEulerRot.z = -originalAngle;
    isTilt = false;
  }
  c->SetLocalPosition(targetCameraPos);
  // The goal takes its pitch from the look and has no yaw. With speed 2 and a 0.02 s frame, the
  // blend covers 4% of the way.
  cameraLook->SetCameraTargetRot(engine::Quaternion::Slerp(
      cameraLook->GetCameraTargetRot(),
      engine::Quaternion::Euler(targetCameraEulerRot.x, 0, targetCameraEulerRot.z), rotateSpeed * dt));
}

}  // namespace Ferrox::Runtime
