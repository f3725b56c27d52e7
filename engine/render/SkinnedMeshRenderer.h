#pragma once
// A mesh deformed by bones: each vertex follows up to four bone transforms by its weights. Bones are
// ordinary transforms in the object tree (hit zones, IK and ragdolls hang off them); the joint
// matrices are bone-to-world times the mesh's bind poses, applied in the vertex shader.
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  // Joints the shader takes per draw; meshes with more bones are drawn unskinned (logged once).
  static constexpr int kMaxBones = 48;

  Mesh* SharedMesh() const { return mesh; }
  void SetSharedMesh(Mesh* value) { mesh = value; }
  const std::vector<Ref<Transform>>& Bones() const { return bones; }
  void SetBones(std::vector<Ref<Transform>> value) { bones = std::move(value); }
  // The transform bounds follow (the skeleton's root); else the renderer's own.
  Transform* RootBone() const { return rootBone.get(); }
  void SetRootBone(Transform* value) { rootBone = value; }

  // Bone-to-world × bind pose per bone, as drawn now; a missing bone keeps its bind pose.
  void JointMatrices(std::vector<Matrix4x4>& out) const;

  Bounds WorldBounds() const override;
  void Collect(DrawList& list) const override;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("mesh", mesh);
    v("bones", bones);
    v("rootBone", rootBone);
  }

 private:
  float Reach() const;

  Mesh* mesh = nullptr;
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;
  // How far any vertex lies from the bone that moves it most (bind pose), for the bounds.
  mutable float reach = 0;
  mutable uint64_t reachVersion = 0;
  mutable const Mesh* reachMesh = nullptr;
};

}  // namespace engine
