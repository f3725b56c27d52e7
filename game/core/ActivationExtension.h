#pragma once
// Activation without the caller checking for a missing object first.
namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace OVFramework::Utilities {

// Sets the active flag when the object exists, without comparing with its current state.
void SetActiveFast(engine::GameObject* gameObject, bool active);
// Sets the component's object's flag only when it differs from the object's active-in-hierarchy state.
void SetActiveFast(engine::Component* component, bool active);

}  // namespace OVFramework::Utilities
