#pragma once
// Low-poly geometry for the generated models: boxes, prisms and cylinders with flat or smooth
// normals, grouped by material, optionally skinned to up to two joints a vertex.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace vardosk::models {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::u16vec4 joints{0};
  glm::vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec4 color{1.0f};  // times the material's colour
};

struct MeshPart {
  int material = 0;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

// Binds the next shapes to `joint`; vertices towards the shape's local +Y end blend up to
// `parentWeight` into `parent`, so an elbow or knee bends without a gap.
struct SkinBinding {
  int joint = -1;  // -1: not skinned
  int parent = -1;
  float parentWeight = 0.0f;
  bool parentBelow = false;  // the parent sits at the shape's -Y end (spine over hips)
};

class MeshBuilder {
 public:
  void SetMaterial(int material) { material_ = material; }
  void SetSkin(SkinBinding skin) { skin_ = skin; }
  // The vertex colour of the next shapes: parts in one material can still differ in colour.
  void SetColor(glm::vec4 color) { color_ = color; }

  // A box of `size` centred on the origin of `transform` (metres). UVs are in metres so a
  // tiling texture keeps one scale across props.
  void Box(const glm::mat4& transform, glm::vec3 size);
  // A prism along local +Z from 0 to `length` with `sides` faces; smooth sides look round.
  void Cylinder(const glm::mat4& transform, float radius, float length, int sides, bool smooth = true);
  // A cone/frustum along local +Z: radius r0 at z = 0, r1 at z = length.
  void Frustum(const glm::mat4& transform, float r0, float r1, float length, int sides);
  // A wedge: a box whose +Y face slopes down to zero height at +Z.
  void Wedge(const glm::mat4& transform, glm::vec3 size);
  // A low-poly sphere (latitude/longitude), smooth.
  void Sphere(const glm::mat4& transform, float radius, int rings, int segments);

  const std::vector<MeshPart>& Parts() const { return parts_; }
  bool Empty() const { return parts_.empty(); }

 private:
  MeshPart& Part();
  void Quad(MeshPart& part, const glm::mat4& transform, const glm::vec3 (&corners)[4], float localYMin,
            float localYMax);
  Vertex MakeVertex(const glm::mat4& transform, glm::vec3 local, glm::vec3 localNormal, glm::vec2 uv,
                    float blend) const;

  int material_ = 0;
  glm::vec4 color_{1.0f};
  SkinBinding skin_;
  std::vector<MeshPart> parts_;
};

// Transform helpers in metres and degrees.
glm::mat4 At(float x, float y, float z);
glm::mat4 At(glm::vec3 p);
glm::mat4 Rotated(const glm::mat4& m, float degrees, glm::vec3 axis);

}  // namespace vardosk::models
