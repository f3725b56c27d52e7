#pragma once
// Base of every service's settings asset, loaded from the resources as "Configs/" plus its type name and
// cached by its subclass for as long as the world that loaded it lives.
#include <any>
#include <string>
#include <string_view>

#include "engine/scene/Asset.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Resources.h"

namespace OVFramework::Services {

class ModuleData : public engine::DataAsset {
 public:
  virtual std::string Key() const { return {}; }
  virtual std::any configObject() const { return {}; }

  // T names itself with `static constexpr std::string_view TypeName`.
  template <class T>
  static T* Load() {
    return engine::Resources::Load<T>("Configs/" + std::string(T::TypeName));
  }

  // The cached asset of T, loaded on first use (and again when its world has gone).
  template <class T>
  static T* Cached(engine::Ref<T>& cache) {
    if (!cache) cache = Load<T>();
    return cache.get();
  }
};

}  // namespace OVFramework::Services
