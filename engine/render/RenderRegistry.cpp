/*
 * Keeps each list in a function-local static, built on first call, so it exists whenever a
 * component registers.
 */
#include "engine/render/RenderRegistry.h"

namespace engine {

std::vector<Camera*>& RenderRegistry::Cameras() {
  static std::vector<Camera*> list;
  return list;
}
std::vector<Light*>& RenderRegistry::Lights() {
  static std::vector<Light*> list;
  return list;
}
std::vector<Renderer*>& RenderRegistry::Renderers() {
  static std::vector<Renderer*> list;
  return list;
}

}  // namespace engine
