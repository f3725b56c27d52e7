#pragma once
// Which surface a collider has at a point: its physic material, or the terrain surface under it.
#include <string>

#include "engine/base/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"

namespace Ferrox::Runtime {

class SurfaceHelper {
 public:
  static engine::PhysicMaterial* GetSurfaceMaterial(const engine::Collider* collider,
                                                    const engine::Vector3& point);
  // The dominant terrain surface's name when the collider is a terrain; empty otherwise.
  static std::string GetSurfaceTexture(const engine::Collider* collider, const engine::Vector3& point);
};

}  // namespace Ferrox::Runtime
