#pragma once
// Static object calls of the current world, in the familiar component model's form.
#include <type_traits>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

namespace detail {
void CollectAll(World& world, bool includeInactive, const std::function<void(GameObject&)>& visit);

template <class T>
T* Counterpart(const T& original, GameObject& copy) {
  // Same position among the same-typed components of the same relative object.
  const GameObject& source = original.gameObject();
  std::vector<T*> mine = source.GetComponents<T>();
  std::vector<T*> theirs = copy.GetComponents<T>();
  for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
    if (mine[i] == &original) return theirs[i];
  return copy.GetComponent<T>();
}
}  // namespace detail

// Clone of an object tree (or of a prefab's root) in the active scene or under `parent`.
GameObject* Instantiate(const GameObject& original);
GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Clone of a component's object; returns the copy's counterpart of that component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
  GameObject* copy = Instantiate(original.gameObject(), position, rotation, parent);
  return detail::Counterpart(original, *copy);
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false) {
  GameObject* copy = parent ? Instantiate(original.gameObject(), parent, worldPositionStays)
                            : Instantiate(original.gameObject());
  return detail::Counterpart(original, *copy);
}

// Destroyed at the end of this frame, or `delaySeconds` of game time later.
void Destroy(Object* object, float delaySeconds = 0);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(Object* object);

// First T on an active object of a loaded scene (also during Awake of a scene being activated).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  if (World* w = World::Current())
    detail::CollectAll(*w, includeInactive, [&](GameObject& go) {
      if (!found) found = go.GetComponent<T>();
    });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  if (World* w = World::Current())
    detail::CollectAll(*w, includeInactive, [&](GameObject& go) {
      for (T* t : go.GetComponents<T>()) found.push_back(t);
    });
  return found;
}

}  // namespace engine
