#pragma once
// The gameplay's one-per-run component base: Instance() finds the T of the loaded scenes or makes
// one ("[Singleton] - T", kept across loads). Every T's destruction clears the registration, so the
// next call finds or makes another. Nothing is made while the world quits.
#include <fmt/format.h>

#include <mutex>

#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "game/core/TypeName.h"

namespace Ferrox::Utility {

template <class T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() {
    // Re-entrant: T's creation hooks may ask for the instance again.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (T* registered = Registered().get()) return registered;
    std::vector<T*> found = engine::FindObjectsOfType<T>();
    if (!found.empty()) {
      Registered().Reset(found.front());
      if (found.size() > 1)
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopening "
            "the scene might fix it.");
      return found.front();
    }
    engine::World* world = engine::World::Current();
    if (!world || world->QuitRequested()) return nullptr;
    engine::GameObject* host = engine::GameObject::Create();
    T* made = host->AddComponent<T>();
    Registered().Reset(made);
    host->SetName(fmt::format("[Singleton] - {}", OVFramework::Core::ShortTypeNameOf<T>()));
    engine::DontDestroyOnLoad(host);
    return made;
  }

  void OnDestroy() override { Registered().Reset(); }

 private:
  static engine::Ref<T>& Registered() {
    static engine::Ref<T> instance;
    return instance;
  }
  static std::recursive_mutex& Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
  }
};

}  // namespace Ferrox::Utility
