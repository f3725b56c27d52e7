#pragma once
// Type names as the one-per-run bases use them: the full name with its namespaces joined by '.'
// ("OVFramework.Framework.App") names created objects, the short name ("App") their resource template.
#include <string>
#include <typeinfo>

namespace OVFramework::Core {

std::string FullTypeName(const std::type_info& type);
// The part after the last '.'.
std::string ShortTypeName(const std::string& fullName);

template <class T>
const std::string& FullTypeNameOf() {
  static const std::string name = FullTypeName(typeid(T));
  return name;
}

template <class T>
const std::string& ShortTypeNameOf() {
  static const std::string name = ShortTypeName(FullTypeNameOf<T>());
  return name;
}

}  // namespace OVFramework::Core
