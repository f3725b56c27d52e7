/*
 * Stores a triangle mesh and builds the engine's stock shapes in code. The setters here move their
 * array in and raise the version number, so a reader can tell that its copy is stale. The shape
 * makers fill a Builder with positions, normals, UVs and indices, and its Finish() hands them to a
 * new Mesh, vertices first because SetTriangles() checks indices against them. CreatePrimitive()
 * gives the caller a fresh mesh to own, while Primitive() keeps one mesh per shape in a static
 * cache and lends out its pointer.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/base/Log.h"

namespace engine {

Mesh::~Mesh() = default;

void Mesh::SetVertices(std::vector<Vector3> value) {
  vertices = std::move(value);
  RecalculateBounds();
  Touch();
}

bool Mesh::SetTriangles(std::vector<int> value) {
  if (value.size() % 3 != 0) {
    Log::Error("Mesh '{}': {} triangle indices is not a multiple of 3", Name(), value.size());
    return false;
  }
  // Checks the whole list before storing it. The limit is the vertex count at this moment, so
  // vertices have to be set before triangles.
  for (int i : value)
    if (i < 0 || i >= VertexCount()) {
      Log::Error("Mesh '{}': triangle index {} is out of range (vertex count {})", Name(), i, VertexCount());
      return false;
    }
  triangles = std::move(value);
  Touch();
  return true;
}

void Mesh::SetUv(std::vector<Vector2> value) {
  uv = std::move(value);
  Touch();
}
void Mesh::SetNormals(std::vector<Vector3> value) {
  normals = std::move(value);
  Touch();
}
void Mesh::SetTangents(std::vector<Vector4> value) {
  tangents = std::move(value);
  Touch();
}
void Mesh::SetBoneWeights(std::vector<BoneWeight> value) {
  boneWeights = std::move(value);
  Touch();
}
void Mesh::SetColors(std::vector<Color> value) {
  colors = std::move(value);
  Touch();
}

// Adds the unnormalised cross product to the three corners, so a triangle of area 3 pulls a shared
// normal three times as hard as one of area 1. The last loop drops the lengths.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> sum(vertices.size());
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vector3& a = vertices[triangles[t]];
    const Vector3& b = vertices[triangles[t + 1]];
    const Vector3& c = vertices[triangles[t + 2]];
    // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out; its length is twice the
    // area.
    Vector3 face = Vector3::Cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) sum[triangles[t + k]] += face;
  }
  for (auto& n : sum) n = n.Normalized();
  normals = std::move(sum);
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starts from a real vertex, not from zero: a mesh with x from 4 to 6 would otherwise get a box
  // from 0 to 6.
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const auto& v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear() {
  vertices.clear();
  triangles.clear();
  uv.clear();
  normals.clear();
  tangents.clear();
  colors.clear();
  boneWeights.clear();
  bindposes.clear();
  bounds = {};
  Touch();
}

namespace {

// Collects vertices and triangles; each triangle is wound so that it faces `outward`.
struct Builder {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<int> indices;

  int Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<int>(positions.size()) - 1;
  }
  void Triangle(int a, int b, int c) {
    // The sum of the corner normals stands for the outward side, so callers may pass the corners
    // in either order.
    Vector3 outward = normals[a] + normals[b] + normals[c];
    Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // The corners must run round the edge in order, since the split follows the diagonal from a to
  // c.
  void Quad(int a, int b, int c, int d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A rows × columns grid of already added vertices starting at `first`, row-major.
  void Grid(int first, int rows, int columns) {
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < columns; ++c) {
        // With 25 columns, r = 1 and c = 2 give first + 27, and the quad joins 27, 52, 53 and 28
        // (counted from `first`), which runs round the cell as Quad() needs.
        int i = first + r * columns + c;
        Quad(i, i + columns, i + columns + 1, i + 1);
      }
  }
  std::unique_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uvs));
    mesh->SetTriangles(std::move(indices));
    return mesh;
  }
};

// One face of a box: centre c, outward normal n, half-extents along u (up on the face) and r.
void BoxFace(Builder& b, const Vector3& c, const Vector3& n, const Vector3& up) {
  // `up` must be a unit vector at right angles to n, or the face is no 1×1 square. For n = (0, 0,
  // -1) and up = (0, 1, 0) the product is (1, 0, 0).
  Vector3 right = Vector3::Cross(n, up);
  int bl = b.Add(c - right * 0.5f - up * 0.5f, n, {0, 0});
  int tl = b.Add(c - right * 0.5f + up * 0.5f, n, {0, 1});
  int tr = b.Add(c + right * 0.5f + up * 0.5f, n, {1, 1});
  int br = b.Add(c + right * 0.5f - up * 0.5f, n, {1, 0});
  b.Quad(bl, tl, tr, br);
}

std::unique_ptr<Mesh> MakeCube() {
  Builder b;
  const std::array<std::pair<Vector3, Vector3>, 6> faces = {{{Vector3::forward, Vector3::up},
                                                             {Vector3::back, Vector3::up},
                                                             {Vector3::right, Vector3::up},
                                                             {Vector3::left, Vector3::up},
                                                             {Vector3::up, Vector3::forward},
                                                             {Vector3::down, Vector3::back}}};
  // Each face adds four vertices of its own, 24 in all, so the edges stay hard: a shared corner
  // could hold just one normal.
  for (const auto& [n, up] : faces) BoxFace(b, n * 0.5f, n, up);
  return b.Finish("Cube");
}

// Latitude rings (angle in degrees from -90 to 90, y offset) around the y axis with radius `radius`.
void RoundRings(Builder& b, const std::vector<std::pair<float, float>>& rings, float radius, int segments,
                float vMin, float vMax) {
  int first = static_cast<int>(b.positions.size());
  // The rings must not be empty and must run from bottom to top, as the two ends give the height
  // range for v. For the capsule that is -1 to 1, so a point at y = -0.5 gets v = 0.25.
  float yMin = rings.front().second - radius, yMax = rings.back().second + radius;
  for (const auto& [latitude, offset] : rings) {
    float theta = latitude * Mathf::Deg2Rad;
    // Runs up to s == segments: the last column lies on the first but has u = 1 instead of 0, so
    // the texture does not run backwards across the closing strip.
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 n{std::cos(theta) * std::sin(phi), std::sin(theta), std::cos(theta) * std::cos(phi)};
      Vector3 p = n * radius + Vector3{0, offset, 0};
      float v = Mathf::Lerp(vMin, vMax, (p.y - yMin) / (yMax - yMin));
      b.Add(p, n, {static_cast<float>(s) / static_cast<float>(segments), v});
    }
  }
  b.Grid(first, static_cast<int>(rings.size()), segments + 1);
}

// Both ends are included: 8 steps from -90 to 0 make 9 rings, 11.25 degrees apart.
std::vector<std::pair<float, float>> Hemisphere(float from, float to, int steps, float offset) {
  std::vector<std::pair<float, float>> rings;
  for (int i = 0; i <= steps; ++i)
    rings.push_back({Mathf::Lerp(from, to, static_cast<float>(i) / steps), offset});
  return rings;
}

std::unique_ptr<Mesh> MakeSphere() {
  Builder b;
  RoundRings(b, Hemisphere(-90, 90, 16, 0), 0.5f, 24, 0, 1);
  return b.Finish("Sphere");
}

std::unique_ptr<Mesh> MakeCapsule() {
  Builder b;
  auto rings = Hemisphere(-90, 0, 8, -0.5f);
  auto top = Hemisphere(0, 90, 8, 0.5f);
  // Both halves have a ring at latitude 0, one at y = -0.5 and one at 0.5; the grid strip between
  // them is the straight wall.
  rings.insert(rings.end(), top.begin(), top.end());
  RoundRings(b, rings, 0.5f, 24, 0, 1);
  return b.Finish("Capsule");
}

std::unique_ptr<Mesh> MakeCylinder() {
  Builder b;
  const int segments = 24;
  const float radius = 0.5f;
  int first = static_cast<int>(b.positions.size());
  for (float y : {-1.0f, 1.0f})
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * Mathf::PI * static_cast<float>(s) / segments;
      Vector3 n{std::sin(phi), 0, std::cos(phi)};
      b.Add(n * radius + Vector3{0, y, 0}, n, {static_cast<float>(s) / segments, (y + 1) * 0.5f});
    }
  b.Grid(first, 2, segments + 1);
  // The caps get rim vertices of their own, since their normals point along y while the wall's
  // point outward.
  for (float y : {-1.0f, 1.0f}) {
    Vector3 n{0, y, 0};
    int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    int ring = static_cast<int>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * Mathf::PI * static_cast<float>(s) / segments;
      float x = std::sin(phi), z = std::cos(phi);
      b.Add({x * radius, y, z * radius}, n, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, ring + s, ring + s + 1);
  }
  return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> MakePlane() {
  Builder b;
  const int cells = 10;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      // 11 × 11 vertices span 10 × 10 cells: x = 3 gives u = 0.3 and a position of -5 + 3 = -2.
      float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
      b.Add({-5.0f + 10.0f * u, 0, -5.0f + 10.0f * v}, Vector3::up, {u, v});
    }
  b.Grid(0, cells + 1, cells + 1);
  return b.Finish("Plane");
}

std::unique_ptr<Mesh> MakeQuad() {
  Builder b;
  BoxFace(b, Vector3::zero, Vector3::back, Vector3::up);
  return b.Finish("Quad");
}

}  // namespace

std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return MakeCube();
    case PrimitiveType::Sphere:
      return MakeSphere();
    case PrimitiveType::Capsule:
      return MakeCapsule();
    case PrimitiveType::Cylinder:
      return MakeCylinder();
    case PrimitiveType::Plane:
      return MakePlane();
    case PrimitiveType::Quad:
      return MakeQuad();
    case PrimitiveType::None:
      break;
  }
  return nullptr;
}

Mesh* Mesh::Primitive(PrimitiveType type) {
  // One slot per PrimitiveType, None included, so a new shape needs a bigger array. The cast to
  // size_t makes a negative value huge, which lets one comparison cover both ends.
  static std::array<std::unique_ptr<Mesh>, 7> cache;
  auto index = static_cast<size_t>(type);
  if (index >= cache.size() || type == PrimitiveType::None) return nullptr;
  // Built on first request and then kept; an edit through the returned pointer shows wherever the
  // shape is used.
  if (!cache[index]) cache[index] = CreatePrimitive(type);
  return cache[index].get();
}

}  // namespace engine
