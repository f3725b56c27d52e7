/*
 * Computes joint matrices and bounds for a mesh that follows bones, and adds it to a draw list.
 * Collect chooses the path: a mesh without skinning data, or with too many bones, is drawn with
 * the renderer's own transform, while others append their joints to an array shared by the whole
 * list. WorldBounds gives the skinned draw its centre and relies on Reach, which is cached until
 * the mesh or its version changes.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The result has one matrix per bind pose, in that order, even when fewer bones are bound. Without
// a mesh it is empty.
void SkinnedMeshRenderer::JointMatrices(std::vector<Matrix4x4>& out) const {
  out.clear();
  if (!mesh) return;
  const auto& bind = mesh->Bindposes();
  out.reserve(bind.size());
  for (size_t i = 0; i < bind.size(); ++i) {
    const Transform* bone = i < bones.size() ? bones[i].get() : nullptr;
    // A missing bone (destroyed, or never bound) keeps its part of the mesh where the renderer is.
    out.push_back(bone ? bone->LocalToWorldMatrix() * bind[i] : transform().LocalToWorldMatrix());
  }
}

// Needs a non-null mesh; WorldBounds checks that before calling.
float SkinnedMeshRenderer::Reach() const {
  if (reachMesh == mesh && reachVersion == mesh->Version()) return reach;
  reachMesh = mesh;
  reachVersion = mesh->Version();
  reach = 0;
  const auto& bind = mesh->Bindposes();
  const auto& weights = mesh->BoneWeights();
  const auto& vertices = mesh->Vertices();
  for (size_t i = 0; i < vertices.size() && i < weights.size(); ++i) {
    const BoneWeight& w = weights[i];
    int k = 0;
    // Finds the heaviest influence: weights 0.2, 0.5, 0.3, 0 give k = 1, and a tie keeps the
    // earlier one.
    for (int j = 1; j < 4; ++j)
      if (w.weight[j] > w.weight[k]) k = j;
    size_t bone = static_cast<size_t>(w.boneIndex[k]);
    if (bone >= bind.size()) continue;
    // The vertex in its bone's space: its distance from the bone's origin.
    reach = Mathf::Max(reach, bind[bone].MultiplyPoint3x4(vertices[i]).Magnitude());
  }
  return reach;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  if (!mesh) return {transform().Position(), {}};
  if (!mesh->Skinned() || mesh->Bindposes().empty())
    return TransformBounds(mesh->GetBounds(), transform().LocalToWorldMatrix());
  // The bones' positions, padded by the farthest any vertex sits from its bone.
  bool any = false;
  Vector3 lo, hi;
  for (size_t i = 0; i < bones.size() && i < mesh->Bindposes().size(); ++i) {
    const Transform* bone = bones[i].get();
    if (!bone) continue;
    Vector3 p = bone->Position();
    lo = any ? Vector3::Min(lo, p) : p;
    hi = any ? Vector3::Max(hi, p) : p;
    any = true;
  }
  if (!any) return TransformBounds(mesh->GetBounds(), transform().LocalToWorldMatrix());
  // Bones spanning y 0 to 1.5 with a reach of 0.3 give bounds from -0.35 to 1.85.
  Vector3 pad = Vector3::one * (Reach() + 0.05f);
  return Bounds::FromMinMax(lo - pad, hi + pad);
}

void SkinnedMeshRenderer::Collect(DrawList& list) const {
  if (!mesh || mesh->Triangles().empty()) return;
  if (!mesh->Skinned() || mesh->Bindposes().empty()) {
    list.AddMesh(mesh, SharedMaterial(), transform().LocalToWorldMatrix());
    return;
  }
  if (static_cast<int>(mesh->Bindposes().size()) > kMaxBones) {
    static bool warned = false;
    if (!warned) Log::Warning("Mesh '{}' has more than {} bones; drawn unskinned", mesh->Name(), kMaxBones);
    warned = true;
    list.AddMesh(mesh, SharedMaterial(), transform().LocalToWorldMatrix());
    return;
  }
  // Taken before the pushes below: if the list holds 96 joints, a 30-bone mesh starts at 96 and
  // fills up to 125.
  uint32_t first = static_cast<uint32_t>(list.joints.size());
  const auto& bind = mesh->Bindposes();
  for (size_t i = 0; i < bind.size(); ++i) {
    const Transform* bone = i < bones.size() ? bones[i].get() : nullptr;
    list.joints.push_back(bone ? bone->LocalToWorldMatrix() * bind[i] : transform().LocalToWorldMatrix());
  }
  list.AddSkinnedMesh(mesh, SharedMaterial(), WorldBounds().center, first,
                      static_cast<uint32_t>(bind.size()));
}

}  // namespace engine
