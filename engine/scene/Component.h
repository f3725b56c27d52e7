#pragma once
// A component lives on exactly one game object, which owns it. Hooks are virtual no-ops; the
// world calls them at fixed points of the frame (see World::Frame).
#include <string>

#include "engine/scene/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner; }
  Transform& transform() const;
  // Components share their object's name.
  const std::string& Name() const override;
  void SetName(std::string value) override;
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;

  // Convenience forwards to the owner (as in the familiar component model).
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnDestroy() {}
  // Called on the component of a clone after its fields were copied from the source and
  // before Awake; lets a type copy state that is not an editor field.
  virtual void OnCloned(const Component& /*source*/) {}
  // Called on the components of an object given another parent, once its local pose is set;
  // `worldPositionStays` says whether that pose kept where the object was in the world.
  virtual void OnTransformParentChanged(bool /*worldPositionStays*/) {}

  // True once Awake has run (hooks only run for objects that are, or were, active in a scene).
  bool IsAwake() const { return awake; }
  // The behaviour this component is, without a dynamic_cast on hot paths.
  Behaviour* AsBehaviour() { return isBehaviour ? reinterpret_cast<Behaviour*>(behaviourSelf) : nullptr; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  friend class ObjectJson;
  GameObject* owner = nullptr;
  void* behaviourSelf = nullptr;  // set by Behaviour's constructor
  bool awake = false;
  bool isBehaviour = false;
  friend class Behaviour;
};

}  // namespace engine
