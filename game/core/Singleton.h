#pragma once
// One registered instance per component type T, reached from anywhere. `Instance` finds an active T in
// the loaded scenes on a miss and registers what it found; `IsVaild` never searches. The registration is
// a weak handle, so a destroyed instance reads as none.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Ref.h"

namespace OVFramework::Core {

template <class T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (T* registered = _instance.get()) return registered;
    _instance = engine::FindObjectOfType<T>();
    return _instance.get();
  }
  static void SetInstance(T* value) { _instance = value; }
  static bool IsVaild() { return static_cast<bool>(_instance); }
  static T* Get() { return Instance(); }
  static void Clear() { _instance.Reset(); }
  // Destroys the registered instance's object at once; its destruction hook clears the registration.
  static void Reset() {
    if (T* registered = _instance.get()) engine::DestroyImmediate(&registered->gameObject());
    _instance.Reset();
  }

  void OnDestroy() override {
    if (_instance.get() == static_cast<T*>(this)) _instance.Reset();
  }

 protected:
  // Registered and not this object: a scene search may have registered this very object before its
  // own creation hook ran, and that is no duplicate.
  bool IsDuplicateOfRegistered() const {
    T* registered = _instance.get();
    return registered && registered != static_cast<const T*>(this);
  }

  static inline engine::Ref<T> _instance;
};

}  // namespace OVFramework::Core
