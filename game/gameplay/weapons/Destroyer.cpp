/*
 * Ends its object's life by one of two routes: the engine's own delayed destroy, or, with _pooling
 * set, a return to the pool.
 */
#include "game/gameplay/weapons/Destroyer.h"

#include "engine/base/Log.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace Ferrox::Runtime {

void Destroyer::OnEnable() {
  if (_delay > 0) StartRoutine(DelayDestory());
}

engine::Routine Destroyer::DelayDestory() {
  co_await engine::Wait::Seconds(_delay);
  Destroy(0);
}

void Destroyer::Destroy(float t) {
  if (!_pooling) {
    engine::Destroy(&gameObject(), t);
    return;
  }
  // Despawn is called without a delay, so After does the waiting and calls back with 0, which
  // skips this branch.
  if (t > 0) {
    StartRoutine(After(t));
    return;
  }
  if (engine::PoolManager::IsSpawned(&gameObject())) {
    engine::PoolManager::Despawn(&gameObject());
  } else {
    engine::Log::Warning("{}: not a pool's copy; hidden instead", gameObject().Name());
    gameObject().SetActive(false);
  }
}

engine::Routine Destroyer::After(float t) {
  co_await engine::Wait::Seconds(t);
  Destroy(0);
}

}  // namespace Ferrox::Runtime
