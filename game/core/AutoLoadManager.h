#pragma once
// A one-per-run component from a resource template that survives scene loads; a second one fails in
// its creation hook.
#include <stdexcept>

#include "engine/scene/Objects.h"
#include "game/core/AutoLoadSingleton.h"

namespace OVFramework::Core {

template <class T>
class AutoLoadManager : public AutoLoadSingleton<T> {
 public:
  void OnApplicationQuit() override { AutoLoadSingleton<T>::OnApplicationQuit(); }
  void Awake() override {
    if (this->IsDuplicateOfRegistered()) throw std::logic_error("Duplicated manager !");
    engine::DontDestroyOnLoad(&this->gameObject());
  }
};

}  // namespace OVFramework::Core
