#pragma once
#include <string_view>

namespace Ferrox::Runtime {
// Which stick directions allow sprinting.
enum class SprintDirection { Free = 0, ForwardOnly = 1, ForwardWithSides = 2 };
}  // namespace Ferrox::Runtime

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ferrox::Runtime::SprintDirection> {
  static constexpr std::string_view names[] = {"Free", "ForwardOnly", "ForwardWithSides"};
};
}  // namespace engine
