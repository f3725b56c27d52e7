#pragma once
// The pool's bookkeeping on each copy it made: which pool it returns to, whether it is out, and
// its pending timed despawn. Added by the pool; game code only reads it.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Time.h"

namespace engine {

class ObjectPool;

class PooledObject final : public Component {
 public:
  PooledObject() = default;
  ~PooledObject() override;

  // Null once the pool is gone (or for a clone of a copy, which no pool owns).
  ObjectPool* OwnerPool() const { return pool; }
  bool IsSpawned() const { return spawned; }
  bool HasPendingDespawn() const { return despawnAt >= 0; }
  // Counts the copy's spawns; a timed despawn only applies to the life it was asked in.
  uint32_t Life() const { return life; }

 private:
  friend class ObjectPool;
  friend class PoolManager;
  ObjectPool* pool = nullptr;
  int32_t slot = -1;  // index in the pool's kept or spawned list
  uint32_t life = 0;
  bool spawned = false;
  Ticks despawnAt = -1;  // game time; -1: none
};

}  // namespace engine
