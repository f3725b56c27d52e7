#pragma once
// The soldier agent's behaviour choices and sides. The numbers are stored in templates and level
// data, so they never change.
#include <string_view>

namespace engine {
template <class E>
struct EnumNames;
}

namespace SoldierAI {

// What a soldier does while it knows of no hostile. Custom keeps the template's own choice.
enum class IdleBehaviour { None = 0, Search = 1, Patrol = 2, Wander = 3, MoveToTransform = 4, Custom = 5 };

// How a soldier fights once it knows of a hostile. Custom keeps the template's own choice.
enum class AIType { Berserker = 0, Tactical = 1, Custom = 2, Skirmish = 3 };

// The player and the squad are Friendly; wave soldiers are Enemy.
enum class Faction { Enemy = 0, Friendly = 1 };

}  // namespace SoldierAI

namespace engine {
template <>
struct EnumNames<SoldierAI::IdleBehaviour> {
  static constexpr std::string_view names[] = {"None",   "Search",          "Patrol",
                                               "Wander", "MoveToTransform", "Custom"};
};
template <>
struct EnumNames<SoldierAI::AIType> {
  static constexpr std::string_view names[] = {"Berserker", "Tactical", "Custom", "Skirmish"};
};
template <>
struct EnumNames<SoldierAI::Faction> {
  static constexpr std::string_view names[] = {"Enemy", "Friendly"};
};
}  // namespace engine
