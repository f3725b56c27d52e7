#pragma once
// Draws the mesh of the object's MeshFilter with this renderer's material.
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class GameObject;

class MeshRenderer : public Renderer {
 public:
  Bounds WorldBounds() const override;
  void Collect(DrawList& list) const override;
  const Mesh* CurrentMesh() const;
};

// A new object in the active scene with a MeshFilter showing the primitive and a MeshRenderer.
GameObject* CreatePrimitive(PrimitiveType type, std::string name = {});

// The axis-aligned box around `local` after `matrix`.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);

}  // namespace engine
