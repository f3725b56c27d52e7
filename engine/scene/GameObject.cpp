/*
 * Builds game objects, keeps their activeInHierarchy flags in step with the tree, and delivers
 * messages by name. The flag is cached and depends on the object's own state and its parent's
 * flag, or on the scene for a root, so a change runs from parent to child through RefreshActive,
 * which also tells the world. Message delivery and that walk both work on handles taken
 * beforehand, since the code they call may delete or move things. Create and the static searches
 * need a current world.
 */
#include "engine/scene/GameObject.h"

#include "engine/base/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string objectName) {
  name = std::move(objectName);
  auto t = std::make_unique<Transform>();
  t->owner = this;
  transformComponent = t.get();
  // The transform goes in first; NotifyParentChanged and the destructor count on it being at index
  // 0.
  components.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components in reverse order of addition; the transform goes last.
  tornDown = true;
  ForgetLookups();
  transformComponent->children.clear();
  while (components.size() > 1) components.pop_back();
}

GameObject* GameObject::Create(std::string name) {
  World* world = World::Current();
  if (!world) {
    Log::Error("GameObject::Create('{}') without a world", name);
    return nullptr;
  }
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  // Has to be set before RefreshActive, because ComputeActive takes a root without a scene for
  // inactive.
  raw->scene = &world->ActiveScene();
  world->ActiveScene().AddRoot(std::move(object));
  raw->RefreshActive();
  return raw;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

World* GameObject::GetWorld() const { return scene ? &scene->GetWorld() : nullptr; }

GameObject* GameObject::ParentObject() const {
  Transform* p = transformComponent->Parent();
  return p ? &p->gameObject() : nullptr;
}

bool GameObject::ComputeActive() const {
  if (!activeSelf || destroying) return false;
  // Reads the parent's cached flag, so the parent must have been refreshed first.
  if (GameObject* p = ParentObject()) return p->activeInHierarchy;
  return scene && scene->IsLoaded();
}

void GameObject::NotifyParentChanged(bool worldPositionStays) {
  for (size_t i = 1; i < components.size(); ++i) components[i]->OnTransformParentChanged(worldPositionStays);
}

void GameObject::RefreshActive() {
  bool now = ComputeActive();
  // Nothing below can change either when this flag stays the same, so switching off an object
  // under an inactive parent ends here.
  if (now == activeInHierarchy) return;
  activeInHierarchy = now;
  World* world = GetWorld();
  if (now) {
    if (world) world->OnActivated(*this);
  } else {
    if (world) world->OnDeactivated(*this);
  }
  // Hooks may reshape the tree; walk a snapshot of handles.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(transformComponent->children.size());
  for (auto& child : transformComponent->children) kids.emplace_back(child.get());
  // A kid that a hook deleted or gave another parent is skipped.
  for (auto& kid : kids)
    if (GameObject* k = kid.get(); k && k->ParentObject() == this) k->RefreshActive();
}

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  RefreshActive();
}

void GameObject::SetLayer(int value) {
  if (value < 0 || value >= LayerTable::kCount) {
    Log::Error("Layer {} out of range on '{}'", value, Name());
    return;
  }
  layer = value;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner = this;
  Component& c = *component;
  ForgetLookups();
  components.push_back(std::move(component));
  if (World* world = GetWorld(); world && activeInHierarchy) world->OnComponentAttached(c);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* info = TypeRegistry::Instance().FindByName(typeName);
  if (!info || !info->isComponent || !info->create) {
    Log::Error("AddComponent: unknown component type '{}' on '{}'", typeName, Name());
    return nullptr;
  }
  std::unique_ptr<Object> object = info->create();
  // The isComponent check above is what allows this cast. Ownership passes through the raw pointer
  // and is taken up again on the next line.
  auto* component = static_cast<Component*>(object.release());
  Attach(std::unique_ptr<Component>(component));
  return component;
}

namespace {
// Calls the message's handler on each component whose type registers one and returns how many were
// called; an inactive object gets none.
int Deliver(GameObject& object, std::string_view message, const MessageArg& arg) {
  if (!object.ActiveInHierarchy()) return 0;
  int receivers = 0;
  World* world = object.GetWorld();
  // Handlers may add or remove components; walk handles.
  std::vector<Ref<Component>> targets;
  for (auto& c : object.Components()) targets.emplace_back(c.get());
  // An owned copy serves the map lookup and gives Guard a null-terminated string, which a
  // string_view does not promise.
  std::string key(message);
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c) continue;
    const TypeInfo* info = TypeRegistry::Instance().Find(*c);
    if (!info) continue;
    auto it = info->messages.find(key);
    if (it == info->messages.end()) continue;
    ++receivers;
    auto call = [&] { it->second(*c, arg); };
    if (world)
      world->Guard(*c, key.c_str(), call);
    else
      call();
  }
  return receivers;
}

int Broadcast(GameObject& object, std::string_view message, const MessageArg& arg) {
  if (!object.ActiveInHierarchy()) return 0;
  int receivers = Deliver(object, message, arg);
  // Listed after the object's own handlers have run, so children they added or removed are taken
  // into account.
  std::vector<Ref<GameObject>> kids;
  for (int i = 0; i < object.transform().ChildCount(); ++i)
    kids.emplace_back(&object.transform().GetChild(i)->gameObject());
  for (auto& kid : kids)
    if (GameObject* k = kid.get()) receivers += Broadcast(*k, message, arg);
  return receivers;
}
}  // namespace

int GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
  return Deliver(*this, message, arg);
}

int GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg) {
  return Broadcast(*this, message, arg);
}

int GameObject::SendMessageUpwards(std::string_view message, const MessageArg& arg) {
  int receivers = 0;
  // An inactive object does not end the climb: it adds 0 and its active ancestors still get the
  // message.
  for (GameObject* g = this; g; g = g->ParentObject()) receivers += Deliver(*g, message, arg);
  return receivers;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World* world = World::Current();
  if (!world) return nullptr;
  bool isPath = nameOrPath.find('/') != std::string_view::npos;
  GameObject* found = nullptr;
  if (isPath) {
    // A path that leads to an inactive object in one scene lets the search go on to the next.
    for (Scene* scene : world->LoadedScenes())
      if (GameObject* g = scene->FindPath(nameOrPath); g && g->ActiveInHierarchy()) return g;
    return nullptr;
  }
  // The walk is not cut short; found keeps the first match and later ones are passed over.
  detail::CollectAll(*world, false, [&](GameObject& g) {
    if (!found && g.Name() == nameOrPath) found = &g;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  World* world = World::Current();
  if (!world) return nullptr;
  GameObject* found = nullptr;
  detail::CollectAll(*world, false, [&](GameObject& g) {
    if (!found && g.CompareTag(tag)) found = &g;
  });
  return found;
}

// Without a current world the list is empty.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  if (World* world = World::Current())
    detail::CollectAll(*world, false, [&](GameObject& g) {
      if (g.CompareTag(tag)) found.push_back(&g);
    });
  return found;
}

}  // namespace engine
