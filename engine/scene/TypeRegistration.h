#pragma once
// Makes a type loadable by name from JSON:  RegisterType<Rotator>("Rotator");
// Call once at start-up for every type a scene, prefab or asset file may name.
#include <string>

#include "engine/scene/FieldJson.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

template <class T>
TypeInfo& RegisterType(std::string name) {
  auto& registry = TypeRegistry::Instance();
  auto& info = const_cast<TypeInfo&>(registry.Ensure<T>());
  registry.SetName(info, std::move(name));
  info.readFields = [](Object& target, JsonFieldReader& reader) {
    if constexpr (detail::HasFields<T>) static_cast<T&>(target).Fields(reader);
  };
  info.validateFields = [](Object& target, FieldValidator& validator) {
    if constexpr (detail::HasFields<T>) static_cast<T&>(target).Fields(validator);
  };
  return info;
}

// The engine's own scene types (called by the world's constructor).
void RegisterSceneTypes();

}  // namespace engine
