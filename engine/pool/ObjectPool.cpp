#include "engine/pool/ObjectPool.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/pool/IPoolable.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The scene core has no call that moves an object between scenes; a parent in the target scene
// takes it there.
void MoveToRootOf(GameObject& object, Scene& scene) {
  Transform& t = object.transform();
  if (t.Parent()) t.SetParent(nullptr, false);
  if (object.GetScene() != &scene) scene.GetWorld().MoveToScene(object, scene);
}

// What a component type takes part in, found once per type: a failed cross-cast to IPoolable and a
// registry lookup cost more than the rest of a spawn.
struct Traits {
  bool poolable = false;
  bool messages = false;  // handles "OnSpawned" or "OnDespawned"
};

const Traits& TraitsOf(const Component& c) {
  static std::unordered_map<const std::type_info*, Traits> cache;
  auto [it, added] = cache.try_emplace(&typeid(c));
  if (added) {
    it->second.poolable = dynamic_cast<const IPoolable*>(&c) != nullptr;
    if (const TypeInfo* info = TypeRegistry::Instance().Find(c))
      it->second.messages = info->messages.count("OnSpawned") || info->messages.count("OnDespawned");
  }
  return it->second;
}

struct Target {
  Ref<Component> component;
  IPoolable* poolable;
};

// Depth-first, self first, inactive objects too.
void Collect(GameObject& object, std::vector<Target>& targets, bool& messages) {
  for (const auto& c : object.Components()) {
    const Traits& traits = TraitsOf(*c);
    // Inactive parts are told too, unless they never woke: a component sees OnSpawned after Awake.
    if (traits.poolable && c->IsAwake())
      targets.push_back({Ref<Component>(c.get()), dynamic_cast<IPoolable*>(c.get())});
    messages = messages || (traits.messages && object.ActiveInHierarchy());
  }
  Transform& t = object.transform();
  for (int i = 0; i < t.ChildCount(); ++i) Collect(t.GetChild(i)->gameObject(), targets, messages);
}

void Notify(GameObject& copy, bool spawned) {
  World* world = copy.GetWorld();
  // Handlers may reshape the copy; walk handles.
  std::vector<Target> targets;
  bool messages = false;
  Collect(copy, targets, messages);
  Ref<GameObject> alive(&copy);
  for (auto& target : targets) {
    Component* c = target.component.get();
    if (!c) continue;
    IPoolable* p = target.poolable;  // a plain variable: clang 14 cannot capture a structured binding
    auto call = [p, spawned] { spawned ? p->OnSpawned() : p->OnDespawned(); };
    if (world)
      world->Guard(*c, spawned ? "OnSpawned" : "OnDespawned", call);
    else
      call();
  }
  if (messages && alive) copy.BroadcastMessage(spawned ? "OnSpawned" : "OnDespawned");
}

}  // namespace

ObjectPool::ObjectPool(PoolManager& manager, const GameObject& original)
    : manager(manager), templateRef(const_cast<GameObject*>(&original)), templateName(original.Name()) {}

ObjectPool::~ObjectPool() {
  for (auto* list : {&kept, &spawned})
    for (PooledObject* m : *list) {
      m->pool = nullptr;
      m->slot = -1;
    }
  // The kept copies go with the holder; spawned ones stay where they are, owned by no pool.
  if (GameObject* h = holder.get(); h && !h->IsDestroyPending())
    if (World* w = h->GetWorld()) w->Destroy(h);
}

void ObjectPool::Link(std::vector<PooledObject*>& list, PooledObject& member) {
  member.slot = static_cast<int32_t>(list.size());
  list.push_back(&member);
}

// Swap-remove: order does not matter except for reuse, where it only affects which copy is warm.
void ObjectPool::Unlink(std::vector<PooledObject*>& list, PooledObject& member) {
  auto slot = static_cast<size_t>(member.slot);
  if (member.slot < 0 || slot >= list.size() || list[slot] != &member) return;
  list[slot] = list.back();
  list[slot]->slot = member.slot;
  list.pop_back();
  member.slot = -1;
}

World& ObjectPool::GetWorld() const { return *manager.gameObject().GetWorld(); }

GameObject& ObjectPool::EnsureHolder() {
  if (GameObject* h = holder.get(); h && !h->IsDestroyPending()) return *h;
  GameObject* h = GameObject::Create("[Pool] " + templateName);
  // Inactive, so copies cloned into it sleep until spawned.
  h->SetActive(false);
  if (persistent) h->transform().SetParent(&manager.transform(), false);
  holder.Reset(h);
  return *h;
}

void ObjectPool::SetPersistent(bool value) {
  if (persistent == value) return;
  persistent = value;
  GameObject* h = holder.get();
  if (!h) return;
  if (value)
    h->transform().SetParent(&manager.transform(), false);
  else
    MoveToRootOf(*h, GetWorld().ActiveScene());
}

void ObjectPool::SetMaxKept(int value) {
  maxKept = value;
  while (maxKept >= 0 && KeptCount() > maxKept) DestroyCopy(*kept.back());
}

void ObjectPool::Forget(PooledObject& member) {
  Unlink(member.spawned ? spawned : kept, member);
  member.pool = nullptr;
}

void ObjectPool::DestroyCopy(PooledObject& member) {
  Forget(member);
  GameObject& copy = member.gameObject();
  copy.SetActive(false);
  GetWorld().Destroy(&copy);
}

PooledObject* ObjectPool::CloneAsleep() {
  const GameObject* original = templateRef.get();
  if (!original) return nullptr;
  GameObject& h = EnsureHolder();
  GameObject* copy = GetWorld().Instantiate(*original, &h.transform(), false);
  if (!copy) return nullptr;
  copy->SetActive(false);
  // A clone of a copy carries an unowned marker; reuse it.
  auto* member = copy->GetComponent<PooledObject>();
  if (!member) member = copy->AddComponent<PooledObject>();
  member->pool = this;
  member->spawned = false;
  member->despawnAt = -1;
  return member;
}

PooledObject* ObjectPool::TakeKept() {
  while (!kept.empty()) {
    PooledObject* member = kept.back();
    kept.pop_back();
    member->slot = -1;
    // Destroyed this frame by someone else: it goes at the frame's end, so never reuse it.
    if (member->gameObject().IsDestroyPending()) {
      member->pool = nullptr;
      continue;
    }
    return member;
  }
  return nullptr;
}

void ObjectPool::Preload(int count) {
  if (!templateRef) {
    Log::Error("Preload: the template of pool '{}' was destroyed", templateName);
    return;
  }
  if (maxKept >= 0) count = std::min(count, maxKept);
  while (KeptCount() < count) {
    PooledObject* member = CloneAsleep();
    if (!member) return;
    Link(kept, *member);
  }
}

GameObject* ObjectPool::Spawn(Transform* parent) { return Place(nullptr, nullptr, parent); }

GameObject* ObjectPool::Spawn(const Vector3& position, const Quaternion& rotation, Transform* parent) {
  return Place(&position, &rotation, parent);
}

GameObject* ObjectPool::Place(const Vector3* position, const Quaternion* rotation, Transform* parent) {
  const GameObject* original = templateRef.get();
  if (!original) {
    Log::Error("Spawn: the template of pool '{}' was destroyed", templateName);
    return nullptr;
  }
  if (parent && !parent->gameObject().GetScene()) {
    Log::Error("Spawn of '{}' under '{}', which belongs to no scene", templateName, parent->Name());
    return nullptr;
  }
  PooledObject* member = TakeKept();
  if (!member) member = CloneAsleep();
  if (!member) return nullptr;
  GameObject& copy = member->gameObject();
  Transform& t = copy.transform();
  const Transform& source = original->transform();
  // The copy is inactive here, so moving it runs no hook; its hooks see the final pose.
  Vector3 localPosition, localScale;
  Quaternion localRotation;
  if (parent) {
    t.SetParent(parent, false);
    localPosition = position ? parent->InverseTransformPoint(*position) : source.LocalPosition();
    localRotation = rotation ? Quaternion::Inverse(parent->Rotation()) * *rotation : source.LocalRotation();
    localScale = source.LocalScale();
  } else {
    MoveToRootOf(copy, GetWorld().ActiveScene());
    localPosition = position ? *position : source.Position();
    localRotation = rotation ? *rotation : source.Rotation();
    localScale = source.LossyScale();
  }
  t.SetLocalPose(localPosition, localRotation, localScale);

  member->spawned = true;
  member->despawnAt = -1;
  const uint32_t life = ++member->life;
  Link(spawned, *member);
  Ref<PooledObject> alive(member);
  copy.SetActive(true);
  // OnEnable may have despawned or destroyed it.
  if (!alive || !member->spawned || member->life != life) return nullptr;
  Notify(copy, true);
  return alive ? &copy : nullptr;
}

void ObjectPool::Return(PooledObject& member) {
  if (!member.spawned || member.pool != this) return;
  Unlink(spawned, member);
  member.spawned = false;
  member.despawnAt = -1;
  GameObject& copy = member.gameObject();
  Ref<PooledObject> alive(&member);
  Notify(copy, false);
  // A handler may have destroyed it.
  if (!alive || member.pool != this) return;
  copy.SetActive(false);
  if (!alive || member.pool != this) return;
  if (copy.IsDestroyPending() || (maxKept >= 0 && KeptCount() >= maxKept)) {
    member.pool = nullptr;
    GetWorld().Destroy(&copy);
    return;
  }
  copy.transform().SetParent(&EnsureHolder().transform(), false);
  Link(kept, member);
}

}  // namespace engine
