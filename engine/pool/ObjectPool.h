#pragma once
// Copies of one template, reused. A spawn takes a kept copy before cloning a new one; a despawn
// deactivates the copy and keeps it under the pool's holder object. Pools belong to the world's
// PoolManager, which game code calls statically.
#include <string>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class PoolManager;
class PooledObject;
class Transform;
class World;

class ObjectPool {
 public:
  ObjectPool(PoolManager& manager, const GameObject& original);
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // Null once the template is destroyed; such a pool spawns nothing.
  const GameObject* Template() const { return templateRef.get(); }
  PoolManager& Manager() const { return manager; }

  // Placed as Instantiate places a clone: at the template's world pose at the root of the active
  // scene, or at its local pose under `parent`. Hooks run in the order Awake (first spawn only),
  // OnEnable, OnSpawned, all after the copy is in place. Null on error.
  GameObject* Spawn(Transform* parent = nullptr);
  GameObject* Spawn(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);

  // Clones copies until `count` are kept (never beyond the cap). They are cloned asleep: their
  // Awake runs at their first spawn, so preloading runs no hook.
  void Preload(int count);

  int KeptCount() const { return static_cast<int>(kept.size()); }
  int SpawnedCount() const { return static_cast<int>(spawned.size()); }

  // Most copies kept; a despawn beyond it destroys the copy. Negative: no cap (the default).
  // Lowering it destroys the kept copies above it.
  int MaxKept() const { return maxKept; }
  void SetMaxKept(int value);

  // Whether the holder, and the copies kept in it, survive scene loads (default: no). Spawned
  // copies live in the scene they were spawned into either way.
  bool Persistent() const { return persistent; }
  void SetPersistent(bool value);

  // The inactive object the kept copies wait under; null until first needed or after its scene
  // unloaded (it is made again on demand).
  GameObject* Holder() const { return holder.get(); }

 private:
  friend class PoolManager;
  friend class PooledObject;

  GameObject* Place(const Vector3* position, const Quaternion* rotation, Transform* parent);
  void Return(PooledObject& member);
  void Forget(PooledObject& member);
  void DestroyCopy(PooledObject& member);
  PooledObject* TakeKept();
  PooledObject* CloneAsleep();
  GameObject& EnsureHolder();
  World& GetWorld() const;
  static void Link(std::vector<PooledObject*>& list, PooledObject& member);
  static void Unlink(std::vector<PooledObject*>& list, PooledObject& member);

  PoolManager& manager;
  Ref<GameObject> templateRef;
  std::string templateName;
  Ref<GameObject> holder;
  std::vector<PooledObject*> kept;     // despawned, newest last (reused first: warm in cache)
  std::vector<PooledObject*> spawned;  // out in a scene
  int maxKept = -1;
  bool persistent = false;
};

}  // namespace engine
