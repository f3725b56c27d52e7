#pragma once
// Keeps an object turned toward the first-person camera about the vertical axis (signs, sprites).
// Without a camera tagged "FPCamera" the object removes itself.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Ferrox::Runtime {

class LookAtCameraYRotation : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Transform> cameraTransform;
};

}  // namespace Ferrox::Runtime
