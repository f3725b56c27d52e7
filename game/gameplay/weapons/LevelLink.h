#pragma once
// The weapons' view of the level controller. Without one (small test scenes, the menus) the level
// counts as playing and the crosshair may show.
#include <functional>

#include "engine/base/Event.h"
#include "game/gameplay/level/GameState.h"

namespace Ferrox::Runtime {

class LevelLink {
 public:
  static bool Exists();
  static bool IsPlaying();
  static bool CanShowCrosshair();
  // Follows the level's state changes; an empty subscription without a level controller.
  static engine::Subscription OnStateChanged(std::function<void(GameState)> handler);
};

}  // namespace Ferrox::Runtime
