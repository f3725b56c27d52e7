#pragma once
// Triangle soups for navigation tests and benchmarks.
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine::test {

struct Soup {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;

  // Quad a-b-c-d (in order around it), wound so its walkable side faces `outward`.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0) std::swap(b, d);
    const int i = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    triangles.insert(triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  }
  // Flat floor over [min, max] in x and z at height y.
  void Floor(float minX, float minZ, float maxX, float maxZ, float y = 0) {
    Quad({minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ}, Vector3::up);
  }
  // Closed box from min to max.
  void Box(Vector3 lo, Vector3 hi) {
    const Vector3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                          {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    Quad(p[4], p[5], p[6], p[7], Vector3::up);
    Quad(p[0], p[1], p[2], p[3], Vector3::down);
    Quad(p[0], p[1], p[5], p[4], Vector3::back);
    Quad(p[3], p[2], p[6], p[7], Vector3::forward);
    Quad(p[0], p[3], p[7], p[4], Vector3::left);
    Quad(p[1], p[2], p[6], p[5], Vector3::right);
  }
  std::shared_ptr<NavMeshData> Bake(const NavMeshBuildSettings& settings = {}) const {
    return NavMeshBuilder::Build(settings, vertices, triangles);
  }
};

// A square arena of the given size centred on the origin with `obstacles` pillars on a grid.
inline Soup Arena(float size, int obstaclesPerSide) {
  Soup s;
  const float h = size / 2;
  s.Floor(-h, -h, h, h);
  const float step = size / (obstaclesPerSide + 1);
  for (int i = 1; i <= obstaclesPerSide; ++i)
    for (int j = 1; j <= obstaclesPerSide; ++j) {
      const float x = -h + i * step, z = -h + j * step;
      s.Box({x - 1.5f, 0, z - 1}, {x + 1.5f, 2.5f, z + 1});
    }
  return s;
}

}  // namespace engine::test
