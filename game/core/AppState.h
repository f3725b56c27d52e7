#pragma once
#include <string_view>

namespace OVFramework::Framework {

// Only Splash, Menus and Level are ever entered.
enum class AppState { None = 0, Main = 1, Menus = 2, Level = 3, Splash = 4 };

}  // namespace OVFramework::Framework

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<OVFramework::Framework::AppState> {
  static constexpr std::string_view names[] = {"None", "Main", "Menus", "Level", "Splash"};
};
}  // namespace engine
