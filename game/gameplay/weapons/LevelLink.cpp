#include "game/gameplay/weapons/LevelLink.h"

namespace Ferrox::Runtime {

bool LevelLink::Exists() { return false; }

bool LevelLink::IsPlaying() { return true; }

bool LevelLink::CanShowCrosshair() { return true; }

engine::Subscription LevelLink::OnStateChanged(std::function<void(GameState)>) { return {}; }

}  // namespace Ferrox::Runtime
