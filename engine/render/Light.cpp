/*
 * Enabled lights sit in a shared RenderRegistry list, which the lookup of the sun searches.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Light* Light::Main() {
  World* w = World::Current();
  // List order decides between several suns: the first match wins. Without a current world nothing
  // matches.
  for (Light* l : RenderRegistry::Lights())
    if (w && l->type == LightType::Directional && l->gameObject().GetWorld() == w) return l;
  return nullptr;
}

Vector3 Light::Direction() const { return transform().Forward(); }

void Light::OnEnable() { RenderRegistry::Add(RenderRegistry::Lights(), this); }
void Light::OnDisable() { RenderRegistry::Remove(RenderRegistry::Lights(), this); }

}  // namespace engine
