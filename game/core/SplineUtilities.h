#pragma once
// Hermite splines through control points, and a flat ribbon along them.
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"

namespace engine {
class Mesh;
}  // namespace engine

namespace OVFramework::Utilities {

// What a ribbon mesh is made of; the mesh recomputes its normals from it.
struct RibbonGeometry {
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector4> tangents;
  std::vector<engine::Vector2> uv;
  std::vector<int> triangles;
};

class SplineUtilities {
 public:
  // Points along the curve every `step` of the parameter (every `step` of distance when uniform); the
  // last control point ends the list. Fewer than two points give none; two give themselves.
  static std::vector<engine::Vector3> GenerateSplinePoints(const std::vector<engine::Vector3>& controlPoints,
                                                           float step, bool uniform);
  // Two vertices per point, `width` apart across the direction of travel and `normalDirection`. Fewer
  // than two points give an empty ribbon.
  static RibbonGeometry GenerateGeometry(const std::vector<engine::Vector3>& points,
                                         const engine::Vector3& normalDirection, float width);
  // The same ribbon into a mesh: cleared first, normals recomputed at the end.
  static void GenerateGeometry(const std::vector<engine::Vector3>& points, engine::Mesh& mesh,
                               const engine::Vector3& normalDirection, float width);
};

}  // namespace OVFramework::Utilities
