#pragma once
// What one camera will draw this frame, gathered from the visible renderers before any GL call. The
// renderer sorts and draws it; headless code and tests can inspect it.
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

class Mesh;
class Material;
class Texture;

struct WorldVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

struct MeshDraw {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model;
  float distance = 0;  // from the camera, for sorting transparent draws
  // Skinned draws: a range of DrawList::joints (model is then the identity: joints reach world space).
  uint32_t firstJoint = 0;
  uint32_t jointCount = 0;
  bool castShadows = true;
};

// Camera-facing or flat quads (particles, trails, sprites): 4 vertices each, alpha-blended, unlit.
struct QuadDraw {
  const Texture* texture = nullptr;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  int queue = 3000;
  float distance = 0;
  bool additive = false;  // adds light (flashes, sparks) instead of blending over
};

struct DrawList {
  // The camera the list is built for.
  Vector3 cameraPosition;
  Vector3 cameraForward = Vector3::forward;
  Vector3 cameraRight = Vector3::right;
  Vector3 cameraUp = Vector3::up;

  std::vector<MeshDraw> meshes;
  std::vector<WorldVertex> vertices;
  std::vector<QuadDraw> quads;
  std::vector<Matrix4x4> joints;
  // Set while gathering for a shadow map: renderers that cast no shadow skip themselves.
  bool shadowPass = false;

  void AddMesh(const Mesh* mesh, const Material* material, const Matrix4x4& model, bool castShadows = true) {
    Vector3 p = model.GetPosition();
    meshes.push_back(
        {mesh, material, model, Vector3::Dot(p - cameraPosition, cameraForward), 0, 0, castShadows});
  }
  void AddSkinnedMesh(const Mesh* mesh, const Material* material, const Vector3& center, uint32_t firstJoint,
                      uint32_t jointCount, bool castShadows = true) {
    meshes.push_back({mesh, material, Matrix4x4::identity,
                      Vector3::Dot(center - cameraPosition, cameraForward), firstJoint, jointCount,
                      castShadows});
  }
  // Starts a run of quads sharing a texture; returns its index in `quads`.
  size_t BeginQuads(const Texture* texture, int queue, const Vector3& center, bool additive = false) {
    quads.push_back({texture, static_cast<uint32_t>(vertices.size()), 0, queue,
                     Vector3::Dot(center - cameraPosition, cameraForward), additive});
    return quads.size() - 1;
  }
  // Corners in order lower left, upper left, upper right, lower right; uv rect (u0, v0)–(u1, v1).
  void AddQuad(size_t run, const Vector3 (&corners)[4], const Color& color, float u0 = 0, float v0 = 0,
               float u1 = 1, float v1 = 1) {
    vertices.push_back({corners[0], {u0, v0}, color});
    vertices.push_back({corners[1], {u0, v1}, color});
    vertices.push_back({corners[2], {u1, v1}, color});
    vertices.push_back({corners[3], {u1, v0}, color});
    quads[run].vertexCount += 4;
  }
  void Clear() {
    meshes.clear();
    vertices.clear();
    quads.clear();
    joints.clear();
  }
};

}  // namespace engine
