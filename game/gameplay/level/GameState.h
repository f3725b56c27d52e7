#pragma once
// The level controller's states and outcomes; the player and the weapons gate on them.
#include <string_view>

enum class GameState { INIT = 0, PLAYING = 1, PAUSED = 2, COMPLETED = 3 };
enum class GameSubState { PLAYING = 0, GAMEOVER = 1, GAMECOMPLETED = 2, TIMEOUT = 3 };

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<GameState> {
  static constexpr std::string_view names[] = {"INIT", "PLAYING", "PAUSED", "COMPLETED"};
};
template <>
struct EnumNames<GameSubState> {
  static constexpr std::string_view names[] = {"PLAYING", "GAMEOVER", "GAMECOMPLETED", "TIMEOUT"};
};
}  // namespace engine
