/*
 * Replaces a mesh collider's vertices and indices together, then signals one shape change.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  ShapeChanged();
}

}  // namespace engine
