/*
 * Copies materials and supplies the shared fallback.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(color, lit);
  // Only the pointer is copied, so both materials use the same Texture object.
  copy->texture = texture;
  copy->transparent = transparent;
  copy->renderQueue = renderQueue;
  copy->emission = emission;
  copy->textureScale = textureScale;
  copy->worldUv = worldUv;
  copy->doubleSided = doubleSided;
  copy->additive = additive;
  copy->SetName(Name() + " (Instance)");
  return copy;
}

Material* Material::Default() {
  // Built on the first call and never deleted; a change to it shows wherever it is used.
  static Material* material = [] {
    auto* m = new Material();
    m->SetName("Default");
    return m;
  }();
  return material;
}

}  // namespace engine
