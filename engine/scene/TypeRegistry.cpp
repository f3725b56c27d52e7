/*
 * Holds one TypeInfo per C++ type and finds it by type or by name. The type map owns the records
 * on the heap, so the raw pointers in the name map and the references cached by Ensure stay valid
 * as the maps grow.
 */
#include "engine/scene/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace detail {
std::string DemangledName(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : type.name();
  // The demangler allocates this buffer with malloc, so it is released with free, which accepts
  // null.
  std::free(raw);
  return name;
}
}  // namespace detail

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Obtain(std::type_index type, void (*fill)(TypeInfo&)) {
  auto it = byType.find(type);
  if (it != byType.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  fill(*info);
  TypeInfo& ref = *info;
  byType.emplace(type, std::move(info));
  // Emplace leaves an existing entry alone, so the first type to hold a name keeps it.
  byName.emplace(ref.name, &ref);
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::FindByName(std::string_view name) const {
  auto it = byName.find(std::string(name));
  return it == byName.end() ? nullptr : it->second;
}

void TypeRegistry::SetName(TypeInfo& info, std::string name) {
  if (info.name == name) return;
  auto clash = byName.find(name);
  if (clash != byName.end() && clash->second != &info) {
    Log::Error("Type name '{}' is already taken by another type", name);
    return;
  }
  // After a rename the old name no longer resolves.
  byName.erase(info.name);
  info.name = std::move(name);
  byName.emplace(info.name, &info);
}

}  // namespace engine
