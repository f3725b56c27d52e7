/*
 * Hands out named copies of objects and reuses those whose own active flag is off; no separate
 * free list exists, so that flag alone decides what is idle. A static Instantiate call finds the
 * manager, finds or registers the pool for the id, then wakes an idle copy or clones the original
 * under the pool's parent. The pools hold weak references, so lookups filter out copies that have
 * been destroyed. The combine methods move copies between pools by changing both their parent
 * object and the list that names them.
 */
#include "game/gameplay/weapons/PoolManager.h"

#include <algorithm>
#include <functional>

#include "engine/base/Log.h"
#include "engine/scene/Objects.h"

namespace Ferrox::Runtime {

const PoolManager::PoolObjects PoolManager::PoolObjects::Empty;

std::vector<engine::GameObject*> PoolManager::PoolObjects::GetPools() const {
  std::vector<engine::GameObject*> out;
  for (auto& r : pools)
    if (auto* g = r.get()) out.push_back(g);
  return out;
}

// The index counts live copies only, so it shifts when one is destroyed: with three references and
// the middle one dead, index 1 gives the third copy and index 2 gives null.
engine::GameObject* PoolManager::PoolObjects::GetPool(int index) const {
  auto all = GetPools();
  return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(index)] : nullptr;
}

int PoolManager::PoolObjects::PoolsCount() const { return static_cast<int>(GetPools().size()); }

engine::GameObject* PoolManager::PoolObjects::GetInActivePool() const {
  for (auto& r : pools)
    if (auto* g = r.get(); g && !g->ActiveSelf()) return g;
  return nullptr;
}

std::vector<engine::GameObject*> PoolManager::PoolObjects::GetInActivePools() const {
  std::vector<engine::GameObject*> out;
  for (auto& r : pools)
    if (auto* g = r.get(); g && !g->ActiveSelf()) out.push_back(g);
  return out;
}

void PoolManager::PoolObjects::AddPoolRange(const std::vector<engine::GameObject*>& objects) {
  for (auto* g : objects) pools.emplace_back(g);
}

// Forgets the first matching reference without destroying or deactivating the object. A null
// argument matches the first reference whose object is gone.
void PoolManager::PoolObjects::RemovePool(engine::GameObject* object) {
  auto it = std::find_if(pools.begin(), pools.end(), [object](auto& r) { return r.get() == object; });
  if (it != pools.end()) pools.erase(it);
}

void PoolManager::PoolObjects::RemovePool(int index) {
  if (index >= 0 && index < static_cast<int>(pools.size())) pools.erase(pools.begin() + index);
}

// Two pools without a live parent are equal; one with a parent never equals one without.
bool PoolManager::PoolObjects::operator==(const PoolObjects& o) const {
  const engine::Transform* a = parent.get();
  const engine::Transform* b = o.parent.get();
  if (!a || !b) return a == b;
  return a->Name() == b->Name();
}

// Hashes the same name that equality compares, and 0 without a parent, so equal pools hash alike.
std::size_t PoolManager::PoolObjects::GetHashCode() const {
  const engine::Transform* p = parent.get();
  return p ? std::hash<std::string>{}(p->Name()) : 0;
}

PoolManager* PoolManager::Instance() {
  if (auto* found = engine::FindObjectOfType<PoolManager>()) return found;
  auto* object = engine::GameObject::Create("PoolManager");
  return object ? object->AddComponent<PoolManager>() : nullptr;
}

void PoolManager::Awake() { pool.clear(); }

// The copies go with the manager's object; the map must not outlive them.
void PoolManager::OnDestroy() { pool.clear(); }

// Replaces an entry already stored under the id, which Instantiate relies on when a pool's parent
// object has been destroyed.
PoolManager::PoolObjects& PoolManager::Register(const std::string& id) {
  auto* parent = engine::GameObject::Create(id);
  parent->transform().SetParent(&transform(), true);
  return pool.insert_or_assign(id, PoolObjects(&parent->transform(), {})).first->second;
}

// The id alone selects the pool: when it has an idle copy, that copy is returned and `original` is
// not looked at, so one id should stand for one kind of object. The idle copy is placed before it
// is activated, so its enable code already sees the new position.
engine::GameObject* PoolManager::Instantiate(const std::string& id, const engine::GameObject& original,
                                             const engine::Vector3& position,
                                             const engine::Quaternion& rotation) {
  PoolManager* manager = Instance();
  if (!manager) return nullptr;
  auto it = manager->pool.find(id);
  PoolObjects& objects =
      it != manager->pool.end() && it->second.GetParent() ? it->second : manager->Register(id);
  if (engine::GameObject* idle = objects.GetInActivePool()) {
    idle->transform().SetPositionAndRotation(position, rotation);
    idle->SetActive(true);
    return idle;
  }
  engine::GameObject* copy = engine::Instantiate(original, position, rotation, objects.GetParent());
  if (copy) objects.AddPool(copy);
  return copy;
}

engine::GameObject* PoolManager::Instantiate(const engine::GameObject& original,
                                             const engine::Vector3& position,
                                             const engine::Quaternion& rotation) {
  return Instantiate(original.Name(), original, position, rotation);
}

// Neither activates the copy nor marks it as taken: a second call returns the same object unless
// the caller has activated it in between. An unknown id or a pool without idle copies gives null.
engine::GameObject* PoolManager::Pop(std::string_view id) {
  auto it = pool.find(std::string(id));
  return it == pool.end() ? nullptr : it->second.GetInActivePool();
}

void PoolManager::Push(engine::GameObject* object) {
  if (!object) return;
  object->SetActive(false);
}

// Returns a copy of the record, so adding or removing entries on the result leaves the manager's
// pool as it was.
PoolManager::PoolObjects PoolManager::GetPoolObjects(const std::string& id) const {
  auto it = pool.find(id);
  return it == pool.end() ? PoolObjects::Empty : it->second;
}

bool PoolManager::ComparePools(const std::string& id1, const std::string& id2) const {
  auto a = pool.find(id1), b = pool.find(id2);
  return a != pool.end() && b != pool.end() && a->second == b->second;
}

bool PoolManager::CombinePools(const std::string& from, const std::string& to, bool deleteOld) {
  auto a = pool.find(from), b = pool.find(to);
  if (a == pool.end() || b == pool.end() || a == b) return false;
  auto moving = a->second.GetPools();
  // The copies leave the old parent before it is destroyed below; otherwise they would go with it.
  for (auto* g : moving) g->transform().SetParent(b->second.GetParent(), true);
  b->second.AddPoolRange(moving);
  if (deleteOld) {
    if (auto* parent = a->second.GetParent()) engine::Destroy(&parent->gameObject());
    pool.erase(a);
  } else {
    a->second.SetPools({});
  }
  return true;
}

bool PoolManager::CombinePools(const std::string& old1, const std::string& old2, const std::string& newId,
                               bool deleteOld) {
  auto a = pool.find(old1), b = pool.find(old2);
  if (a == pool.end() || b == pool.end() || newId.empty()) return false;
  if (pool.contains(newId)) {
    engine::Log::Warning("PoolManager: pool '{}' exists already; nothing combined", newId);
    return false;
  }
  auto moving = a->second.GetPools();
  auto second = b->second.GetPools();
  moving.insert(moving.end(), second.begin(), second.end());
  // Registering the new id may rehash the map and invalidate the iterators a and b, so the copies
  // and parents are collected first and the old pools are reached by key afterwards. The target
  // reference survives both the insertion and the erasures.
  engine::Transform* oldParents[] = {a->second.GetParent(), b->second.GetParent()};
  PoolObjects& target = Register(newId);
  for (auto* g : moving) g->transform().SetParent(target.GetParent(), true);
  target.AddPoolRange(moving);
  if (deleteOld) {
    for (auto* parent : oldParents)
      if (parent) engine::Destroy(&parent->gameObject());
    pool.erase(old1);
    pool.erase(old2);
  } else {
    pool[old1].SetPools({});
    pool[old2].SetPools({});
  }
  return true;
}

}  // namespace Ferrox::Runtime
