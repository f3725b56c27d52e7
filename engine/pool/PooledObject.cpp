#include "engine/pool/PooledObject.h"

#include "engine/pool/ObjectPool.h"

namespace engine {

// Runs however the copy goes (Destroy, a scene unload, the world's end), awake or not.
PooledObject::~PooledObject() {
  if (pool) pool->Forget(*this);
}

}  // namespace engine
