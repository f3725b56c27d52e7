#pragma once
// An on-demand one-per-run component that survives scene loads; a second one fails in its creation hook.
#include <stdexcept>

#include "engine/scene/Objects.h"
#include "game/core/AutoCreateSingleton.h"

namespace OVFramework::Core {

template <class T>
class AutoCreateManager : public AutoCreateSingleton<T> {
 public:
  void OnApplicationQuit() override { AutoCreateSingleton<T>::OnApplicationQuit(); }
  void Awake() override {
    if (this->IsDuplicateOfRegistered()) throw std::logic_error("Duplicated manager");
    engine::DontDestroyOnLoad(&this->gameObject());
  }
};

}  // namespace OVFramework::Core
