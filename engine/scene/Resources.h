/*
 * Implements the typed asset lookup on top of the untyped LoadAny, choosing at compile time
 * between asset types and objects or components taken from a prefab's root. The Resources form
 * adds the folder prefix and returns null without a current world.
 */
#pragma once
// Typed asset lookups. Resources::Load<T>("App") reads "Resources/App" of the current world.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

template <class T>
T* AssetDatabase::Load(std::string_view name) {
  if constexpr (std::is_base_of_v<Asset, T>) {
    // The filter accepts only assets that really are a T, which is what makes the static_cast
    // valid.
    return static_cast<T*>(LoadAny(name, [](Asset& a) { return dynamic_cast<T*>(&a) != nullptr; }));
  } else {
    Asset* a = LoadAny(name, [](Asset& x) { return dynamic_cast<Prefab*>(&x) != nullptr; });
    if (!a) return nullptr;
    GameObject& root = static_cast<Prefab*>(a)->Root();
    if constexpr (std::is_same_v<T, GameObject>)
      return &root;
    else
      return root.GetComponent<T>();
  }
}

namespace Resources {
template <class T>
T* Load(std::string_view name) {
  World* world = World::Current();
  if (!world) return nullptr;
  return world->Assets().Load<T>("Resources/" + std::string(name));
}
}  // namespace Resources

}  // namespace engine
