#pragma once
// A static triangle mesh (level geometry). On a non-kinematic rigidbody it does not collide: a
// moving body needs convex shapes.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  Kind GetKind() const override { return Kind::Mesh; }

  // Local-space vertices and three indices per triangle.
  const std::vector<Vector3>& Vertices() const { return vertices; }
  const std::vector<int>& Triangles() const { return triangles; }
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("vertices", vertices);
    v("triangles", triangles);
  }

 private:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
};

}  // namespace engine
