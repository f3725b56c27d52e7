/*
 * Maps each template to its ObjectPool and runs the timed despawns. Spawning finds the current
 * world's manager through Instance, while Despawn, CancelDespawn and IsSpawned start from the
 * marker on the copy and so reach its owner whichever world is current. A timed despawn is held
 * twice, as the marker's despawnAt and as an entry in pending, and the entry counts only while the
 * two agree. Cancelling or replacing one therefore touches the marker alone, and Update drops the
 * stale entry.
 */
#include "engine/pool/PoolManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Awake managers of every world; a world reaches its own through its objects.
std::vector<PoolManager*> gManagers;

PooledObject* OwnedMember(const GameObject* copy) {
  if (!copy) return nullptr;
  // The pool adds the marker last; an exact-type cast is cheap, a search through the others is not.
  auto* member = dynamic_cast<PooledObject*>(copy->Components().back().get());
  // A component added after the marker takes the last place, so fall back to the full search.
  if (!member) member = copy->GetComponent<PooledObject>();
  // A clone of a copy carries a marker without a pool; it counts as not pooled.
  return member && member->OwnerPool() ? member : nullptr;
}
}  // namespace

PoolManager::~PoolManager() {
  std::erase(gManagers, this);
  pools.clear();
}

void PoolManager::Awake() { gManagers.push_back(this); }

void PoolManager::OnDestroy() {
  // Unlink the copies while the whole tree still stands.
  std::erase(gManagers, this);
  // Each pool's destructor clears the pool pointer in its markers, so markers destroyed later do
  // not call into a freed pool.
  pools.clear();
  pending.clear();
}

PoolManager* PoolManager::Instance() {
  World* world = World::Current();
  if (!world) {
    Log::Error("PoolManager::Instance() without a world");
    return nullptr;
  }
  // A manager about to be destroyed is passed over, so a call made during its teardown gets a new
  // one.
  for (PoolManager* m : gManagers)
    if (m->gameObject().GetWorld() == world && !m->gameObject().IsDestroyPending()) return m;
  GameObject* host = GameObject::Create("[Pools]");
  auto* manager = host->AddComponent<PoolManager>();
  world->DontDestroyOnLoad(host);
  return manager;
}

ObjectPool& PoolManager::GetPool(const GameObject& original) {
  if (auto it = pools.find(&original); it != pools.end()) {
    if (it->second->Template() == &original) return *it->second;
    pools.erase(it);  // its template died and another object took the address
  }
  // Sweep before inserting: the predicate dereferences each pool, and operator[] below first adds
  // a null one.
  std::erase_if(pools, [](const auto& entry) { return entry.second->Template() == nullptr; });
  auto& pool = pools[&original];
  pool = std::make_unique<ObjectPool>(*this, original);
  return *pool;
}

ObjectPool* PoolManager::FindPool(const GameObject& original) const {
  auto it = pools.find(&original);
  // The key is only an address, so a pool whose template died must not answer for a new object
  // there.
  return it != pools.end() && it->second->Template() == &original ? it->second.get() : nullptr;
}

GameObject* PoolManager::Spawn(const GameObject& original, Transform* parent) {
  PoolManager* manager = Instance();
  return manager ? manager->GetPool(original).Spawn(parent) : nullptr;
}

GameObject* PoolManager::Spawn(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  PoolManager* manager = Instance();
  return manager ? manager->GetPool(original).Spawn(position, rotation, parent) : nullptr;
}

void PoolManager::Despawn(GameObject* copy, float delaySeconds) {
  if (!copy || copy->IsDestroyPending()) return;  // going anyway
  PooledObject* member = OwnedMember(copy);
  if (!member) {
    Log::Warning("Despawn: '{}' was not spawned by a pool", copy->Name());
    return;
  }
  if (!member->spawned) {
    Log::Warning("Despawn: '{}' is already despawned", copy->Name());
    return;
  }
  ObjectPool& pool = *member->pool;
  if (delaySeconds <= 0) {
    pool.Return(*member);
    return;
  }
  // Overwriting the time is what retires an earlier request: its entry still holds the old time
  // and fails Current.
  member->despawnAt = copy->GetWorld()->GetTime().gameTime + SecondsToTicks(delaySeconds);
  pool.Manager().pending.push_back({Ref<PooledObject>(member), member->life, member->despawnAt});
}

bool PoolManager::CancelDespawn(GameObject* copy) {
  PooledObject* member = OwnedMember(copy);
  if (!member || !member->HasPendingDespawn()) return false;
  member->despawnAt = -1;
  return true;
}

bool PoolManager::IsSpawned(const GameObject* copy) {
  PooledObject* member = OwnedMember(copy);
  return member && member->spawned;
}

bool PoolManager::Current(const Pending& p) const {
  const PooledObject* m = p.member.get();
  // In order: the copy still exists, has a pool, is out, is in the same life, and was neither
  // cancelled nor given another time.
  return m && m->pool && m->spawned && m->life == p.life && m->despawnAt == p.at;
}

void PoolManager::Update() {
  if (pending.empty()) return;
  const Ticks now = gameObject().GetWorld()->GetTime().gameTime;
  // Due entries are moved out first because Return runs handlers, and a handler calling Despawn
  // would grow pending during the erase.
  std::vector<Pending> due;
  std::erase_if(pending, [&](const Pending& p) {
    if (!Current(p)) return true;
    if (p.at > now) return false;
    due.push_back(p);
    return true;
  });
  // Each despawn's handlers may respawn, cancel or destroy the others.
  for (const Pending& p : due)
    if (Current(p)) p.member->pool->Return(*p.member);
}

}  // namespace engine
