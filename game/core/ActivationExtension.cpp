/*
 * Switches objects on or off while tolerating null; the component overload goes through its owner
 * and skips a call when the hierarchy state already matches.
 */
#include "game/core/ActivationExtension.h"

#include "engine/scene/GameObject.h"

namespace OVFramework::Utilities {

void SetActiveFast(engine::GameObject* gameObject, bool active) {
  if (gameObject) gameObject->SetActive(active);
}

void SetActiveFast(engine::Component* component, bool active) {
  if (!component) return;
  engine::GameObject& object = component->gameObject();
  if (object.ActiveInHierarchy() != active) object.SetActive(active);
}

}  // namespace OVFramework::Utilities
