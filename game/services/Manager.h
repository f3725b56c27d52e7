#pragma once
// One-per-run scene manager: the first instance registers itself when it is created and survives scene
// loads; a later one destroys its own object and leaves the first registered. `Instance` finds a placed
// instance in the loaded scenes when none is registered yet; `IsVaild` never searches.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Ref.h"

namespace OVFramework::Services {

template <class T>
class Manager : public engine::Behaviour {
 public:
  static T* Instance() {
    if (T* registered = instance.get()) return registered;
    instance = engine::FindObjectOfType<T>();
    return instance.get();
  }
  static T* Get() { return Instance(); }
  static bool IsVaild() { return static_cast<bool>(instance); }
  static void Clear() { instance.Reset(); }

  void Awake() override { RegisterManager(); }
  void OnDestroy() override {
    if (instance.get() == static_cast<T*>(this)) instance.Reset();
  }

 protected:
  // False for a duplicate; its object is destroyed at the end of the frame and it should do nothing more.
  bool RegisterManager() {
    T* self = static_cast<T*>(this);
    if (instance && instance.get() != self) {
      duplicate = true;
      engine::Destroy(&gameObject());
      return false;
    }
    instance = self;
    engine::DontDestroyOnLoad(&gameObject());
    return true;
  }
  bool IsDuplicate() const { return duplicate; }

 private:
  static inline engine::Ref<T> instance;
  bool duplicate = false;
};

}  // namespace OVFramework::Services
