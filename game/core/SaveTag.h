#pragma once
// Persistent classes name their keys with a nested `SaveTag` enumeration whose member names are the keys.
// The names come from the engine's enumeration name table:
//   template <> struct engine::EnumNames<ProfileData::SaveTag> { static constexpr std::string_view names[] =
//   {...}; };
// listed in the order of the members' values 0, 1, 2, ...
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

namespace OVFramework::Core {

template <class E>
concept SaveTagEnum = std::is_enum_v<E> && requires {
  engine::EnumNames<E>::names;
};

// The member's name; the number as text for a value without a name, as the platform's enumerations print.
template <SaveTagEnum E>
std::string EnumName(E member) {
  auto index = static_cast<long long>(member);
  constexpr std::size_t count = std::size(engine::EnumNames<E>::names);
  if (index >= 0 && static_cast<std::size_t>(index) < count)
    return std::string(engine::EnumNames<E>::names[static_cast<std::size_t>(index)]);
  return std::to_string(index);
}

// The member with that exact name, if any.
template <SaveTagEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  constexpr std::size_t count = std::size(engine::EnumNames<E>::names);
  for (std::size_t i = 0; i < count; ++i)
    if (engine::EnumNames<E>::names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace OVFramework::Core
