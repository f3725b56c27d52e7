#pragma once
// Types by name: how to create, clone, load and message them. Component types register when first
// added from code; JSON loading by name needs an explicit Register (see TypeRegistration.h).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/FieldCopy.h"
#include "engine/scene/Messages.h"

namespace engine {

class Component;
class JsonFieldReader;
class FieldValidator;

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  bool isComponent = false;
  std::unique_ptr<Object> (*create)() = nullptr;  // null for abstract types
  void (*copyFields)(Object& dst, const Object& src, const CloneContext& ctx) = nullptr;
  void (*readFields)(Object& target, JsonFieldReader& reader) = nullptr;  // set by Register
  void (*validateFields)(Object& target, FieldValidator& validator) = nullptr;
  std::unordered_map<std::string, MessageHandler> messages;
};

namespace detail {
std::string DemangledName(const std::type_info& type);

template <class T>
concept HasMessages = requires(MessageMap<T>& m) {
  T::RegisterMessages(m);
};

template <class T>
void FillBasicInfo(TypeInfo& info) {
  info.type = typeid(T);
  info.isComponent = std::is_base_of_v<Component, T>;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.create = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
  info.copyFields = [](Object& dst, const Object& src, const CloneContext& ctx) {
    if constexpr (HasFields<T>) CopyFieldsOf(static_cast<T&>(dst), static_cast<const T&>(src), ctx);
  };
  if constexpr (HasMessages<T>) {
    MessageMap<T> map;
    T::RegisterMessages(map);
    info.messages = std::move(map.handlers);
  }
}
}  // namespace detail

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  template <class T>
  const TypeInfo& Ensure() {
    static TypeInfo& info = Obtain(typeid(T), [](TypeInfo& i) {
      i.name = detail::DemangledName(typeid(T));
      detail::FillBasicInfo<T>(i);
    });
    return info;
  }

  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* Find(const Object& object) const { return Find(typeid(object)); }
  const TypeInfo* FindByName(std::string_view name) const;
  // Renames a type and makes it loadable by that name.
  void SetName(TypeInfo& info, std::string name);
  TypeInfo& Obtain(std::type_index type, void (*fill)(TypeInfo&));

 private:
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
  std::unordered_map<std::string, TypeInfo*> byName;
};

}  // namespace engine
