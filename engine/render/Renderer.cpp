/*
 * Decides which material a renderer draws with, and keeps enabled renderers in RenderRegistry,
 * where culling finds them.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

// Covers destruction without a prior OnDisable, which would leave a dangling pointer in the
// registry.
Renderer::~Renderer() { RenderRegistry::Remove(RenderRegistry::Renderers(), this); }

Material* Renderer::SharedMaterial() const {
  if (owned) return owned.get();
  return material ? material : Material::Default();
}

// `owned` must go, since SharedMaterial prefers it to `material`.
void Renderer::SetSharedMaterial(Material* value) {
  material = value;
  owned.reset();
  ownedIsMine = false;
}

void Renderer::SetMaterial(std::shared_ptr<Material> value) {
  owned = std::move(value);
  ownedIsMine = owned != nullptr;
}

Material& Renderer::MaterialInstance() {
  if (!owned || !ownedIsMine) {
    // Copy before replacing: the current material may be the one `owned` holds.
    std::shared_ptr<Material> copy = SharedMaterial()->Clone();
    owned = std::move(copy);
    ownedIsMine = true;
  }
  return *owned;
}

void Renderer::OnEnable() { RenderRegistry::Add(RenderRegistry::Renderers(), this); }
void Renderer::OnDisable() { RenderRegistry::Remove(RenderRegistry::Renderers(), this); }

// The clone shares the source's owned material without claiming it, so its first MaterialInstance
// call makes a copy.
void Renderer::OnCloned(const Component& source) {
  owned = static_cast<const Renderer&>(source).owned;
  ownedIsMine = false;
}

}  // namespace engine
