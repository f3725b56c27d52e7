#include "engine/render/Material.h"

namespace engine {

Material* Material::Default() {
  static Material* material = [] {
    auto* m = new Material();
    m->SetName("Default");
    return m;
  }();
  return material;
}

}  // namespace engine
