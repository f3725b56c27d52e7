/*
 * Waits out the given seconds, then despawns the object if the engine's pool counts it as spawned
 * at that moment, and otherwise only deactivates it.
 */
#include "game/gameplay/weapons/PoolDestroyer.h"

#include "engine/pool/PoolManager.h"
#include "engine/scene/GameObject.h"

namespace Ferrox::Runtime {

engine::RoutineHandle PoolDestroyer::StartDelay(float seconds) { return StartRoutine(Wait(seconds)); }

engine::Routine PoolDestroyer::Wait(float seconds) {
  co_await engine::Wait::Seconds(seconds);
  if (engine::PoolManager::IsSpawned(&gameObject()))
    engine::PoolManager::Despawn(&gameObject());
  else
    gameObject().SetActive(false);  // not a pool's copy: just hide it
}

}  // namespace Ferrox::Runtime
