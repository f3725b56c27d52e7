/*
 * Changes the camera's field of view over several frames, by routines that the caller has to run.
 * Increase and Decrease share Approach and differ only in goal and speed, while CustomIncrease
 * follows a curve. Initialize must come first, since without a camera the routines end at once.
 */
#include "game/gameplay/player/CameraFOVKick.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/Mathf.h"
#include "engine/scene/Time.h"

namespace Ferrox::Runtime {

void CameraFOVKick::Initialize(engine::Camera* camera) {
  if (!camera)
    throw std::invalid_argument(
        "Instance - [CameraFOVKick], Field - [FP Camera is empty]\nMessage: Please fill FP Camera "
        "paramerter!");
  _FPCamera = camera;
}

engine::Routine CameraFOVKick::Approach(float target, float speed) {
  // The camera is fetched again after each wait because it may be destroyed between frames.
  while (auto* camera = _FPCamera.get()) {
    float fov = engine::Mathf::SmoothStep(camera->FieldOfView(), target, speed * engine::Time::DeltaTime());
    camera->SetFieldOfView(fov);
    // Ends near the goal without snapping to it: heading for 65, it stops once above 64.5.
    if (std::abs(fov - target) < kEndTolerance) break;
    co_await engine::Wait::NextFrame();
  }
}

engine::Routine CameraFOVKick::Increase() { return Approach(originalFov + fovIncrease, increaseSpeed); }

engine::Routine CameraFOVKick::Decrease() { return Approach(originalFov, decreaseSpeed); }

engine::Routine CameraFOVKick::CustomIncrease(float increase, engine::AnimationCurve curve,
                                              float timeToIncrease) {
  auto* camera = _FPCamera.get();
  // The increase is a divisor below, so zero has to leave here.
  if (!camera || increase == 0 || timeToIncrease <= 0) co_return;
  float t = std::abs((camera->FieldOfView() - originalFov) / increase);
  while (t < timeToIncrease) {
    camera = _FPCamera.get();
    if (!camera) co_return;
    camera->SetFieldOfView(originalFov + curve.Evaluate(t / timeToIncrease) * increase);
    t += engine::Time::DeltaTime();
    co_await engine::Wait::EndOfFrame();
  }
}

}  // namespace Ferrox::Runtime
