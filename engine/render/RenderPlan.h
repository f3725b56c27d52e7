#pragma once
// One camera's draws after sorting and batching: what the GL device executes, in order. Built without
// GL, so headless code and tests see the same batching as a window.
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/render/DrawList.h"

namespace engine {

class Mesh;
class Texture;

struct MeshInstance {
  Matrix4x4 model;
  Color color;
};

struct DrawCommand {
  enum class Kind { Meshes, Quads };
  Kind kind = Kind::Meshes;
  const Mesh* mesh = nullptr;        // Meshes
  const Texture* texture = nullptr;  // both; null means white
  bool lit = false;
  bool transparent = false;
  uint32_t first = 0;  // first instance (Meshes) or first vertex (Quads)
  uint32_t count = 0;  // instances or vertices
  // Meshes: the surface settings shared by the group (the first instance's material).
  const Material* material = nullptr;
  // Skinned meshes (one instance): a range of RenderPlan::joints.
  uint32_t firstJoint = 0;
  uint32_t jointCount = 0;
  bool additive = false;  // Quads
};

struct RenderPlan {
  std::vector<MeshInstance> instances;
  std::vector<WorldVertex> vertices;
  std::vector<DrawCommand> commands;
  std::vector<Matrix4x4> joints;
  int triangles = 0;

  // Sorting scratch, kept between frames so building allocates nothing once warm.
  struct Transparent {
    int queue;
    float distance;
    const MeshDraw* mesh;
    const QuadDraw* quads;
  };
  struct Opaque {
    const MeshDraw* draw;
    bool large;  // floors and long walls, drawn after the rest so the depth test spares their pixels
  };
  std::vector<Opaque> opaque;
  std::vector<Transparent> blended;

  // Sorts `list` into commands: opaque meshes grouped by mesh, texture and lighting (colours vary per
  // instance) and near to far inside a group, large ones (floors, long walls) after the other static
  // ones and skinned ones last, then transparent meshes and quads by render queue and far to near.
  void Build(const DrawList& list);
  void Clear() {
    instances.clear();
    vertices.clear();
    commands.clear();
    joints.clear();
    triangles = 0;
  }
};

}  // namespace engine
