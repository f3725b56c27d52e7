/*
 * Puts a transform back to its neutral local pose, or clears everything below it.
 */
#include "game/core/TransformExtension.h"

#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"

namespace OVFramework::Utilities::TransformExtension {

void ResetLocal(engine::Transform& transform) {
  transform.SetLocalPosition(engine::Vector3::zero);
  transform.SetLocalScale(engine::Vector3::one);
  transform.SetLocalRotation(engine::Quaternion::identity);
}

void RemoveAllChildren(engine::Transform* transform) {
  if (!transform) return;
  // Counting down keeps the indices still to visit valid, whether or not a destroyed child leaves
  // the list at once.
  for (int i = transform->ChildCount() - 1; i >= 0; --i)
    engine::Destroy(&transform->GetChild(i)->gameObject());
}

}  // namespace OVFramework::Utilities::TransformExtension
