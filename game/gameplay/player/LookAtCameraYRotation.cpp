/*
 * Finds the tagged camera once at Start, then each frame turns the object toward it at the
 * object's own height.
 */
#include "game/gameplay/player/LookAtCameraYRotation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/gameplay/player/INC.h"

namespace Ferrox::Runtime {

void LookAtCameraYRotation::Start() {
  auto* camera = engine::GameObject::FindWithTag(TNC::CAMERA);
  if (!camera) {
    engine::Destroy(&gameObject());
    return;
  }
  cameraTransform = &camera->transform();
}

void LookAtCameraYRotation::Update() {
  auto* camera = cameraTransform.get();
  if (!camera) return;
  engine::Vector3 target = camera->Position();
  target.y = transform().Position().y;
  // Straight above or below the camera the flattened direction has no length, so the object keeps
  // its last rotation.
  if ((target - transform().Position()).SqrMagnitude() > 1e-8f) transform().LookAt(target);
}

}  // namespace Ferrox::Runtime
