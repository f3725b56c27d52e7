/*
 * Picks the decal row for a hit surface and places a pooled copy there, while capping how many
 * tracked copies of each template stay live. SpawnDecal has the DecalRecycler free a place first,
 * then spawns, parents and tracks the copy. Surface lookups fall back to a shared empty row rather
 * than null.
 */
#include "game/gameplay/weapons/DecalHelper.h"

#include "engine/base/Random.h"
#include "engine/pool/PoolManager.h"
#include "game/gameplay/weapons/SurfaceHelper.h"

namespace Ferrox::Runtime {

const DecalProperty DecalProperty::Empty;

void DecalRecycler::MakeRoom(const engine::GameObject& decal, int cap) {
  auto& live = spawned[&decal];
  // Copies destroyed with what they stuck to (a removed body) are gone from the pool already.
  std::erase_if(live, [](const engine::Ref<engine::GameObject>& r) {
    return !r || !engine::PoolManager::IsSpawned(r.get());
  });
  // Stops below the cap, leaving a place for the copy about to be tracked. Track appends, so the
  // front is the oldest: with a cap of 3 and 3 live, one goes.
  while (static_cast<int>(live.size()) >= cap) {
    engine::PoolManager::Despawn(live.front().get());
    live.pop_front();
  }
}

void DecalRecycler::Track(const engine::GameObject& decal, engine::GameObject& copy) {
  spawned[&decal].emplace_back(&copy);
}

int DecalRecycler::LiveCount(const engine::GameObject& decal) const {
  auto it = spawned.find(&decal);
  if (it == spawned.end()) return 0;
  int n = 0;
  // Stale entries are skipped rather than erased, since pruning is left to MakeRoom.
  for (auto& r : it->second) n += r && engine::PoolManager::IsSpawned(r.get());
  return n;
}

engine::GameObject* DecalProperty::GetRandomDecal() const {
  if (decals.empty()) return nullptr;
  return decals[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(decals.size())))].get();
}

engine::AudioClip* DecalProperty::GetRandomSound() const {
  if (sounds.empty()) return nullptr;
  return sounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))];
}

std::size_t DecalProperty::GetHashCode() const {
  return std::hash<const void*>{}(physicMaterial)*31 + std::hash<std::string>{}(texture);
}

const DecalProperty& DecalHelper::GetDecalPropertyBySurface(const DecalProperties* table,
                                                            const engine::Collider* collider,
                                                            const engine::Vector3& point) {
  if (!table || table->GetLength() == 0) return DecalProperty::Empty;
  std::string surface = SurfaceHelper::GetSurfaceTexture(collider, point);
  engine::PhysicMaterial* material = SurfaceHelper::GetSurfaceMaterial(collider, point);
  // Rows are tried in order and either test is enough, so an earlier material match beats a later
  // texture match. Unset textures and materials are passed over, or they would match a surface
  // that has none.
  for (const auto& row : table->GetProperties()) {
    if (!row.GetTexture().empty() && row.GetTexture() == surface) return row;
    if (row.GetPhysicMaterial() && row.GetPhysicMaterial() == material) return row;
  }
  return DecalProperty::Empty;
}

engine::GameObject* DecalHelper::SpawnDecal(engine::GameObject& decal, const engine::Vector3& point,
                                            const engine::Vector3& normal, engine::Transform* parent) {
  auto* pools = engine::PoolManager::Instance();
  if (!pools) return nullptr;
  pools->GetPool(decal).SetMaxKept(kMaxDecalsPerTemplate);
  auto* recycler = pools->GetComponent<DecalRecycler>();
  if (!recycler) recycler = pools->gameObject().AddComponent<DecalRecycler>();
  // Pruning has to come before Spawn: a despawned copy handed out again would otherwise still be
  // listed, and Track would add it a second time.
  recycler->MakeRoom(decal, kMaxDecalsPerTemplate);
  engine::GameObject* copy =
      engine::PoolManager::Spawn(decal, point, engine::Quaternion::LookRotation(normal));
  if (!copy) return nullptr;
  if (parent) copy->transform().SetParent(parent, true);
  recycler->Track(decal, *copy);
  return copy;
}

}  // namespace Ferrox::Runtime
