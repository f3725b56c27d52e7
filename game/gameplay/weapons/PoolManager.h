#pragma once
// The gameplay's own pool, keyed by name: melee hits, grenades and the simple AI place their decals
// through it. Copies never leave their pool; they are only activated and deactivated (a decal
// deactivates itself when it should vanish, which puts it back). One manager per scene, found or made
// on first use; its map dies with it.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/gameplay/weapons/IPoolManager.h"

namespace Ferrox::Runtime {

class PoolManager : public engine::Behaviour, public IPoolManager {
 public:
  // One pool: its parent object and its copies, active or not. Copies destroyed from outside (with
  // what they were stuck to, or their scene) drop out and are never handed out.
  class PoolObjects {
   public:
    PoolObjects() = default;
    PoolObjects(engine::Transform* parent, std::vector<engine::Ref<engine::GameObject>> pools)
        : parent(parent), pools(std::move(pools)) {}
    static const PoolObjects Empty;

    engine::Transform* GetParent() const { return parent.get(); }
    std::vector<engine::GameObject*> GetPools() const;
    engine::GameObject* GetPool(int index) const;
    engine::GameObject* GetInActivePool() const;
    std::vector<engine::GameObject*> GetInActivePools() const;
    void SetPools(std::vector<engine::Ref<engine::GameObject>> value) { pools = std::move(value); }
    int PoolsCount() const;
    int InActivePoolsCount() const { return static_cast<int>(GetInActivePools().size()); }
    void AddPool(engine::GameObject* object) { pools.emplace_back(object); }
    void AddPoolRange(const std::vector<engine::GameObject*>& objects);
    void RemovePool(engine::GameObject* object);
    void RemovePool(int index);
    // Pools are the same when their parents have the same name.
    bool operator==(const PoolObjects& o) const;
    std::size_t GetHashCode() const;

   private:
    engine::Ref<engine::Transform> parent;
    std::vector<engine::Ref<engine::GameObject>> pools;
  };

  // The scene's manager, made when there is none.
  static PoolManager* Instance();

  void Awake() override;
  void OnDestroy() override;
  engine::GameObject* Pop(std::string_view id) override;
  void Push(engine::GameObject* object) override;

  static engine::GameObject* Instantiate(const std::string& id, const engine::GameObject& original,
                                         const engine::Vector3& position, const engine::Quaternion& rotation);
  static engine::GameObject* Instantiate(const engine::GameObject& original, const engine::Vector3& position,
                                         const engine::Quaternion& rotation);
  PoolObjects GetPoolObjects(const std::string& id) const;
  bool ComparePools(const std::string& id1, const std::string& id2) const;
  static bool ComparePools(const PoolObjects& a, const PoolObjects& b) { return a == b; }
  // Moves every copy of one pool into another; false (nothing changes) unless both are known.
  bool CombinePools(const std::string& from, const std::string& to, bool deleteOld);
  // Gathers two pools into a new one; refused when the new id is empty or already registered.
  bool CombinePools(const std::string& old1, const std::string& old2, const std::string& newId,
                    bool deleteOld);
  const std::unordered_map<std::string, PoolObjects>& GetPool() const { return pool; }

  template <class V>
  void Fields(V&) {}

 private:
  PoolObjects& Register(const std::string& id);
  std::unordered_map<std::string, PoolObjects> pool;
};

}  // namespace Ferrox::Runtime
