#pragma once
// A one-per-run component made from the resource template named after its short type name ("App").
// At most one attempt per run: a missing template, or one without a T, leaves the instance none.
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "game/core/Singleton.h"
#include "game/core/TypeName.h"

namespace OVFramework::Core {

template <class T>
class AutoLoadSingleton : public Singleton<T> {
 public:
  static bool Quitting() { return _quitting; }
  static T* Instance() {
    if (T* found = Singleton<T>::Instance()) return found;
    Create();
    return Singleton<T>::Instance();
  }
  static void Create() {
    if (_createLocked || _quitting || Singleton<T>::Instance()) return;
    _createLocked = true;
    const std::string& fullName = FullTypeNameOf<T>();
    engine::Log::Info("{}", fullName);
    const engine::GameObject* prefab = engine::Resources::Load<engine::GameObject>(ShortTypeNameOf<T>());
    if (!prefab) return;
    engine::GameObject* object = engine::Instantiate(*prefab);
    if (!object) return;
    if (T* component = object->GetComponent<T>()) {
      object->SetName(fullName);
      Singleton<T>::SetInstance(component);
    }
  }
  // A new run in the same process (tests).
  static void ResetRunState() {
    _quitting = false;
    _createLocked = false;
  }

  void OnApplicationQuit() override { _quitting = true; }

 protected:
  static inline bool _quitting = false;
  static inline bool _createLocked = false;
};

}  // namespace OVFramework::Core
