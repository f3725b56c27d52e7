#pragma once
// The sprint field-of-view kick: widen while sprinting, back when it ends. The caller starts the
// routines and keeps their handles, so one kick can be stopped without touching other routines.
#include "engine/anim/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace Ferrox::Runtime {

class CameraFOVKick {
 public:
  virtual ~CameraFOVKick() = default;
  // Throws std::invalid_argument without a camera.
  virtual void Initialize(engine::Camera* camera);
  virtual engine::Routine Increase();
  virtual engine::Routine Decrease();
  virtual engine::Routine CustomIncrease(float fovIncrease, engine::AnimationCurve increaseCurve,
                                         float timeToIncrease);

  float GetOriginalFov() const { return originalFov; }
  void SetOriginalFov(float v) { originalFov = v; }
  float GetFovIncrease() const { return fovIncrease; }
  void SetFovIncrease(float v) { fovIncrease = v; }
  float GetIncreaseSpeed() const { return increaseSpeed; }
  void SetIncreaseSpeed(float v) { increaseSpeed = v; }
  float GetDecreaseSpeed() const { return decreaseSpeed; }
  void SetDecreaseSpeed(float v) { decreaseSpeed = v; }
  engine::Camera* GetCamera() const { return _FPCamera.get(); }

  template <class V>
  void Fields(V& v) {
    v("originalFov", originalFov);
    v("fovIncrease", fovIncrease);
    v("increaseSpeed", increaseSpeed);
    v("decreaseSpeed", decreaseSpeed);
  }

  static constexpr float kEndTolerance = 0.5f;  // degrees

 private:
  engine::Routine Approach(float target, float speed);

  float originalFov = 60;    // degrees
  float fovIncrease = 5;     // degrees
  float increaseSpeed = 10;  // smoothing rate per second
  float decreaseSpeed = 10;
  engine::Ref<engine::Camera> _FPCamera;
};

}  // namespace Ferrox::Runtime
