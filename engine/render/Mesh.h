#pragma once
// Triangle mesh data: vertices, triangles (three indices each, clockwise seen from the front), UVs,
// normals, tangents, colours and bounds. Editing any array bumps Version(), which the renderer reads to
// upload again.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/render/GpuResource.h"
#include "engine/scene/Asset.h"

namespace engine {

// Up to four bones move a vertex; weights sum to 1 (zero weights for unused slots).
struct BoneWeight {
  int boneIndex[4] = {0, 0, 0, 0};
  float weight[4] = {1, 0, 0, 0};
};

enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };

template <class E>
struct EnumNames;

template <>
struct EnumNames<PrimitiveType> {
  static constexpr std::string_view names[] = {"None",     "Cube",  "Sphere", "Capsule",
                                               "Cylinder", "Plane", "Quad"};
};

class Mesh : public Asset {
 public:
  Mesh() = default;
  ~Mesh() override;

  const std::vector<Vector3>& Vertices() const { return vertices; }
  // Also recalculates the bounds. Arrays of other lengths are kept until drawn (then ignored).
  void SetVertices(std::vector<Vector3> value);
  const std::vector<int>& Triangles() const { return triangles; }
  // Rejected (logged, nothing changes) when the count is not a multiple of 3 or an index is out of range.
  bool SetTriangles(std::vector<int> value);
  const std::vector<Vector2>& Uv() const { return uv; }
  void SetUv(std::vector<Vector2> value);
  const std::vector<Vector3>& Normals() const { return normals; }
  void SetNormals(std::vector<Vector3> value);
  const std::vector<Vector4>& Tangents() const { return tangents; }
  void SetTangents(std::vector<Vector4> value);
  const std::vector<Color>& Colors() const { return colors; }
  void SetColors(std::vector<Color> value);

  // Skinning: one BoneWeight a vertex, and per bone the matrix from mesh space to that bone's space at
  // bind time (the inverse of the bone's bind pose).
  const std::vector<BoneWeight>& BoneWeights() const { return boneWeights; }
  void SetBoneWeights(std::vector<BoneWeight> value);
  const std::vector<Matrix4x4>& Bindposes() const { return bindposes; }
  void SetBindposes(std::vector<Matrix4x4> value) { bindposes = std::move(value); }
  bool Skinned() const { return !boneWeights.empty() && boneWeights.size() == vertices.size(); }

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  // Area-weighted face normals averaged per vertex (shared vertices come out smooth).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& GetBounds() const { return bounds; }
  void Clear();

  uint64_t Version() const { return version; }
  GpuSlot& Gpu() const { return gpu; }

  // Built-in shapes, shared for the whole run: a unit cube, a sphere of diameter 1, a capsule and a
  // cylinder 2 high and 1 across along y, a 10×10 plane facing up and a 1×1 quad facing -z.
  static Mesh* Primitive(PrimitiveType type);
  static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveType type);

 private:
  void Touch() { ++version; }

  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector2> uv;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;
  std::vector<Color> colors;
  std::vector<BoneWeight> boneWeights;
  std::vector<Matrix4x4> bindposes;
  Bounds bounds;
  uint64_t version = 1;
  mutable GpuSlot gpu;
};

}  // namespace engine
