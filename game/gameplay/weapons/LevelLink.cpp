/*
 * Answers the weapons' questions about the level by fetching the GameManager instance on each
 * call, so no pointer to it is kept here.
 */
#include "game/gameplay/weapons/LevelLink.h"

#include "game/gameplay/level/GameManager.h"

namespace Ferrox::Runtime {

bool LevelLink::Exists() { return GameManager::Instance() != nullptr; }

bool LevelLink::IsPlaying() {
  GameManager* level = GameManager::Instance();
  return !level || level->Playing();
}

bool LevelLink::CanShowCrosshair() {
  GameManager* level = GameManager::Instance();
  return !level || level->CanShowCrosshair();
}

// The subscription belongs to the instance present now; a controller created later needs a new
// call.
engine::Subscription LevelLink::OnStateChanged(std::function<void(GameState)> handler) {
  GameManager* level = GameManager::Instance();
  return level ? level->OnGameStateChanged.Subscribe(std::move(handler)) : engine::Subscription();
}

}  // namespace Ferrox::Runtime
