#pragma once
// The world's pools, one per template, and the static calls game code spawns and despawns with:
//
//   GameObject* shell = PoolManager::Spawn(*shellPrefab, ejector.Position(), ejector.Rotation());
//   PoolManager::Despawn(shell, 3.0f);
//
// The manager is a behaviour on a "[Pools]" object that survives scene loads, made on first use.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"

namespace engine {

class GameObject;
class PooledObject;
class Transform;

class PoolManager : public Behaviour {
 public:
  PoolManager() = default;
  ~PoolManager() override;

  // The current world's manager, made on first use; null (logged) without a world.
  static PoolManager* Instance();

  // The pool of copies of `original`, made on first use.
  ObjectPool& GetPool(const GameObject& original);
  ObjectPool* FindPool(const GameObject& original) const;

  // A copy of `original` from its pool (see ObjectPool::Spawn); null on error.
  static GameObject* Spawn(const GameObject& original, Transform* parent = nullptr);
  static GameObject* Spawn(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                           Transform* parent = nullptr);

  // Returns a copy to its pool now, or after `delaySeconds` of game time. A new call replaces the
  // copy's pending one, and a pending despawn never reaches a later spawn of the same copy.
  // Objects no pool owns and copies already despawned are left alone, with a warning.
  static void Despawn(GameObject* copy, float delaySeconds = 0);
  // Drops the copy's pending timed despawn; returns whether there was one.
  static bool CancelDespawn(GameObject* copy);
  // Whether the object is a pool's copy that is out in a scene.
  static bool IsSpawned(const GameObject* copy);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Pending {
    Ref<PooledObject> member;
    uint32_t life;
    Ticks at;
  };
  bool Current(const Pending& p) const;

  std::unordered_map<const GameObject*, std::unique_ptr<ObjectPool>> pools;
  std::vector<Pending> pending;  // unordered; stale entries are dropped as they are met
};

}  // namespace engine
