#pragma once
// The menu screens a caller may ask for; shared by the application object and the screen controller.
#include <string_view>

namespace OVFramework::Framework::UI {

enum class UIScreenType {
  Home = 0,
  Shop = 1,
  Map = 2,
  Option = 3,
  PackStore = 4,
  DailyBonus = 5,
  PlayerInfo = 6,
  LeadBoard = 7,
  Skills = 8,
  Team = 9
};

}  // namespace OVFramework::Framework::UI

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<OVFramework::Framework::UI::UIScreenType> {
  static constexpr std::string_view names[] = {"Home",       "Shop",       "Map",       "Option", "PackStore",
                                               "DailyBonus", "PlayerInfo", "LeadBoard", "Skills", "Team"};
};
}  // namespace engine
