#pragma once
// Whether the level lets the player move, look and play sounds. The level controller installs its
// state source; without one (small test scenes, tools) the player counts as playing.
#include <functional>

#include "game/gameplay/level/GameState.h"

namespace Ferrox::Runtime {

class LevelGate {
 public:
  using StateSource = std::function<GameState()>;
  static void SetStateSource(StateSource source) { stateSource() = std::move(source); }
  static bool HasLevel() { return static_cast<bool>(stateSource()); }
  static GameState State() { return HasLevel() ? stateSource()() : GameState::PLAYING; }
  static bool IsPlaying() { return State() == GameState::PLAYING; }

 private:
  static StateSource& stateSource() {
    static StateSource source;
    return source;
  }
};

}  // namespace Ferrox::Runtime
