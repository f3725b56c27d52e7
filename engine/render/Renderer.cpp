#include "engine/render/Renderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

Renderer::~Renderer() { RenderRegistry::Remove(RenderRegistry::Renderers(), this); }

Material* Renderer::SharedMaterial() const {
  if (owned) return owned.get();
  return material ? material : Material::Default();
}

void Renderer::SetSharedMaterial(Material* value) {
  material = value;
  owned.reset();
}

void Renderer::SetMaterial(std::shared_ptr<Material> value) { owned = std::move(value); }

Material& Renderer::MaterialInstance() {
  if (!owned) {
    const Material& from = *SharedMaterial();
    owned = std::make_shared<Material>(from.GetColor(), from.Lit());
    owned->SetMainTexture(from.MainTexture());
    owned->SetTransparent(from.Transparent());
    owned->SetRenderQueue(from.RenderQueue());
    owned->SetName(from.Name() + " (Instance)");
  }
  return *owned;
}

void Renderer::OnEnable() { RenderRegistry::Add(RenderRegistry::Renderers(), this); }
void Renderer::OnDisable() { RenderRegistry::Remove(RenderRegistry::Renderers(), this); }

void Renderer::OnCloned(const Component& source) { owned = static_cast<const Renderer&>(source).owned; }

}  // namespace engine
