#pragma once
// Lean left and right: a sideways camera shift and a roll written into the look's camera target.
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Ferrox::Runtime {

class FPCameraLook;

class CameraTilt {
 public:
  virtual ~CameraTilt() = default;
  virtual void Initialize(engine::Transform* camera, FPCameraLook* cameraLook);
  virtual void Update();
  bool IsTilt() const { return isTilt; }

  float GetAngle() const { return angle; }
  void SetAngle(float v) { angle = v; }
  float GetOutputRange() const { return outputRange; }
  void SetOutputRange(float v) { outputRange = v; }
  float GetRotateSpeed() const { return rotateSpeed; }
  void SetRotateSpeed(float v) { rotateSpeed = v; }
  float GetOutputSpeed() const { return outputSpeed; }
  void SetOutputSpeed(float v) { outputSpeed = v; }
  engine::Transform* GetCamera() const { return camera.get(); }

  template <class V>
  void Fields(V& v) {
    v("angle", angle);
    v("outputRange", outputRange);
    v("rotateSpeed", rotateSpeed);
    v("outputSpeed", outputSpeed);
  }

 protected:
  void IsTilt(bool value) { isTilt = value; }

 private:
  float angle = 45;          // roll, degrees
  float outputRange = 0.5f;  // sideways shift, m
  float rotateSpeed = 2;
  float outputSpeed = 2;
  engine::Ref<engine::Transform> camera;
  FPCameraLook* cameraLook = nullptr;  // a record of the same controller
  bool isTilt = false;
  float originalAngle = 0;   // camera's local Euler x at initialisation
  float originalOutput = 0;  // camera's local x at initialisation
  engine::Vector3 targetCameraPos;
  engine::Quaternion targetCameraQuatRot = engine::Quaternion::identity;
  engine::Vector3 targetCameraEulerRot;
};

}  // namespace Ferrox::Runtime
