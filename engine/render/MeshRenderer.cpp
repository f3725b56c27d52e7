/*
 * Finds the mesh through the object's MeshFilter, works out its world bounds and hands it to the
 * DrawList; without a mesh the bounds shrink to the object's position and nothing is drawn.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  Vector3 center = m.MultiplyPoint3x4(local.center);
  Vector3 extents;
  // Absolute values let the extents add up whatever the signs: a 45 degree turn about y takes
  // half-sizes (1, 1, 1) to 0.707 + 0.707 = 1.414 in x and z, and 1 in y.
  for (int row = 0; row < 3; ++row)
    extents[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                   std::fabs(m(row, 2)) * local.extents.z;
  return {center, extents};
}

const Mesh* MeshRenderer::CurrentMesh() const {
  auto* filter = GetComponent<MeshFilter>();
  return filter ? filter->SharedMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
  const Mesh* mesh = CurrentMesh();
  if (!mesh) return {transform().Position(), {}};
  return TransformBounds(mesh->GetBounds(), transform().LocalToWorldMatrix());
}

void MeshRenderer::Collect(DrawList& list) const {
  const Mesh* mesh = CurrentMesh();
  if (!mesh || mesh->Triangles().empty()) return;
  list.AddMesh(mesh, SharedMaterial(), transform().LocalToWorldMatrix());
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name) {
  // Indexed by the enum value, so the order must match PrimitiveType.
  static const char* names[] = {"GameObject", "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
  if (name.empty()) name = names[static_cast<int>(type)];
  GameObject* object = GameObject::Create(std::move(name));
  object->AddComponent<MeshFilter>()->SetPrimitive(type);
  object->AddComponent<MeshRenderer>();
  return object;
}

}  // namespace engine
