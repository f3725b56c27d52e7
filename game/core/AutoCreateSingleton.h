#pragma once
// A one-per-run component made on demand on a new object named after its full type name.
#include "engine/scene/GameObject.h"
#include "game/core/Singleton.h"
#include "game/core/TypeName.h"

namespace OVFramework::Core {

template <class T>
class AutoCreateSingleton : public Singleton<T> {
 public:
  // Null after the application began to quit, or without a world to create in.
  static T* Instance() {
    if (T* found = Singleton<T>::Instance()) return found;
    Create();
    return Singleton<T>::Instance();
  }
  static void Create() {
    if (_quitting || Singleton<T>::Instance()) return;
    engine::GameObject* object = engine::GameObject::Create(FullTypeNameOf<T>());
    if (!object) return;
    Singleton<T>::SetInstance(object->AddComponent<T>());
  }
  static bool Quitting() { return _quitting; }
  // A new run in the same process (tests).
  static void ResetRunState() { _quitting = false; }

  void OnApplicationQuit() override { _quitting = true; }

 protected:
  static inline bool _quitting = false;
};

}  // namespace OVFramework::Core
