#pragma once
// A named node of a scene: a transform, components, a tag, a layer and an active flag.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class Scene;
class World;

namespace detail {
// One address per looked-up type: the key of the lookups an object remembers.
template <class T>
inline constexpr char kLookupKey = 0;

// dynamic_cast<T*> of a component. Its answer depends only on the component's most-derived type
// (an offset, or none), and a failing dynamic_cast walks the bases comparing type names, so the
// answer is remembered per type (per thread: lookups are not shared between threads).
template <class T>
T* ComponentCast(Component* c) {
  struct Answer {
    std::ptrdiff_t offset;
    bool found;
  };
  thread_local std::unordered_map<const std::type_info*, Answer> known;
  const std::type_info* type = &typeid(*c);
  if (auto it = known.find(type); it != known.end())
    return it->second.found ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second.offset) : nullptr;
  T* t = dynamic_cast<T*>(c);
  known.emplace(type, Answer{t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr});
  return t;
}
}  // namespace detail

class GameObject : public Object {
 public:
  ~GameObject() override;

  // Creates a root object in the current world's active scene; hooks of components added later
  // run as they are added.
  static GameObject* Create(std::string name = "GameObject");
  // Creates an object that belongs to no scene (prefab templates, tools); no hook ever runs on it.
  static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");

  Transform& transform() const { return *transformComponent; }
  Scene* GetScene() const { return scene; }
  World* GetWorld() const;

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);

  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag == value; }
  int Layer() const { return layer; }
  void SetLayer(int value);
  bool IsStatic() const { return isStatic; }
  void SetStatic(bool value) { isStatic = value; }

  // Adds a component; on an active object in a scene its Awake and OnEnable run inside the call.
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    TypeRegistry::Instance().Ensure<T>();
    auto component = std::make_unique<T>();
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // Adds a component of a registered type by name; null when the name is unknown.
  Component* AddComponent(std::string_view typeName);

  // Lookups by class or by interface. Children and parents are searched depth-first, self first.
  template <class T>
  T* GetComponent() const {
    // The component list changes rarely and lookups run every frame; a dynamic_cast that fails
    // compares type names, so each answer (a miss too) is remembered until the list changes.
    const void* key = &detail::kLookupKey<std::remove_cv_t<T>>;
    for (const Lookup& l : lookups)
      if (l.key == key) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components)
      if (auto* t = detail::ComponentCast<T>(c.get()); t) {
        found = t;
        break;
      }
    if (!destroying && !tornDown) {
      if (lookups.size() >= kMaxLookups) lookups.clear();
      lookups.push_back({key, const_cast<std::remove_cv_t<T>*>(found)});
    }
    return found;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : transformComponent->children)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->ParentObject())
      if (includeInactive || g->activeInHierarchy)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const GameObject* g = this; g; g = g->ParentObject())
      if (includeInactive || g->activeInHierarchy) g->AppendComponents(out);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  // Named messages: every component of the object (or of it and its active children) with an
  // operation of that name runs it. Inactive objects receive nothing. Returns the receiver count.
  int SendMessage(std::string_view message, const MessageArg& arg = {});
  int BroadcastMessage(std::string_view message, const MessageArg& arg = {});
  int SendMessageUpwards(std::string_view message, const MessageArg& arg = {});

  // Scene-wide lookups in the current world (active objects only, as the familiar model has it).
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  GameObject* ParentObject() const;

 private:
  friend class Transform;
  friend class World;
  friend class Scene;
  friend class Component;
  friend class ObjectJson;
  explicit GameObject(std::string name);

  // Recomputes the active-in-hierarchy flag after a change of active flag, parent or scene, and
  // runs the activation or deactivation hooks of the subtree.
  void RefreshActive();
  bool ComputeActive() const;
  void NotifyParentChanged(bool worldPositionStays);
  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    if (!GetComponent<T>()) return;  // the usual answer, and remembered
    for (auto& c : components)
      if (auto* t = detail::ComponentCast<T>(c.get()); t) out.push_back(t);
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    AppendComponents(out);
    for (auto& child : transformComponent->children) child->CollectInChildren(out, includeInactive);
  }

  // Every change of `components` goes through here first: the remembered lookups point into it.
  void ForgetLookups() const { lookups.clear(); }

  struct Lookup {
    const void* key;
    void* found;  // the T* answer, null for none
  };
  static constexpr size_t kMaxLookups = 24;

  mutable std::vector<Lookup> lookups;                 // before `components`: outlives it in the destructor
  std::vector<std::unique_ptr<Component>> components;  // components[0] is the transform
  Transform* transformComponent = nullptr;
  Scene* scene = nullptr;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool isStatic = false;
  bool destroying = false;  // inside the final teardown at the end of a frame
  bool tornDown = false;    // in the destructor: components go one by one, nothing is remembered
};

template <class T>
T* Component::GetComponent() const {
  return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
