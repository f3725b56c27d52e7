/*
 * Builds simple solids as triangles and appends them to the part that belongs to the current
 * material. Each shape works out positions and normals in local space, and MakeVertex applies the
 * transform, the current colour and the skin binding, so those settings must be made before the
 * shape is added. Flat faces go through Quad, which gives each its own vertices and one normal;
 * round surfaces compute normals from the angle so neighbouring faces shade smoothly.
 */
#include "tools/models/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace vardosk::models {

namespace {
constexpr float kPi = 3.14159265358979f;
}

glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)); }
glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
// The rotation is multiplied on the right, so it turns a shape about its own origin before `m`
// moves it into place.
glm::mat4 Rotated(const glm::mat4& m, float degrees, glm::vec3 axis) {
  return glm::rotate(m, glm::radians(degrees), axis);
}

// Finds the current material's part or appends one. Appending can move the vector's elements, so a
// returned reference holds only until another part is added; shape methods fetch it once and keep
// it for that shape.
MeshPart& MeshBuilder::Part() {
  for (auto& part : parts_) {
    if (part.material == material_) return part;
  }
  parts_.push_back(MeshPart{material_, {}, {}});
  return parts_.back();
}

Vertex MeshBuilder::MakeVertex(const glm::mat4& transform, glm::vec3 local, glm::vec3 localNormal,
                               glm::vec2 uv, float blend) const {
  Vertex v;
  v.position = glm::vec3(transform * glm::vec4(local, 1.0f));
  // The inverse transpose keeps normals perpendicular under uneven scaling. It needs an invertible
  // transform, so no axis may be scaled to zero.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  v.normal = glm::normalize(normalMatrix * localNormal);
  v.uv = uv;
  v.color = color_;
  if (skin_.joint >= 0) {
    // `blend` is the position along the shape from 0 to 1. With a parentWeight of 0.5, blend 1
    // splits the vertex evenly between joint and parent, and blend 0 leaves it wholly to the
    // joint; parentBelow swaps the ends.
    const float towardsParent = skin_.parentBelow ? 1.0f - blend : blend;
    const float parentShare =
        skin_.parent >= 0 ? skin_.parentWeight * std::clamp(towardsParent, 0.0f, 1.0f) : 0.0f;
    // Without a parent the second slot holds joint 0 with zero weight, since the unsigned type
    // cannot store -1. The two weights add up to one.
    v.joints = glm::u16vec4(skin_.joint, skin_.parent >= 0 ? skin_.parent : 0, 0, 0);
    v.weights = glm::vec4(1.0f - parentShare, parentShare, 0.0f, 0.0f);
  }
  return v;
}

void MeshBuilder::Quad(MeshPart& part, const glm::mat4& transform, const glm::vec3 (&c)[4], float yMin,
                       float yMax) {
  // Corners must run counter-clockwise seen from outside, or the normal points inwards. The first
  // three must not lie on one line, because they alone define it.
  const glm::vec3 n = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
  // Planar UVs in metres on the face's own axes.
  const glm::vec3 u = glm::normalize(c[1] - c[0]);
  const glm::vec3 w = glm::cross(n, u);
  const auto base = static_cast<uint32_t>(part.vertices.size());
  // The column lengths are the transform's scale factors. Applying them to the offsets keeps UVs
  // in final metres: an edge of length 1 along a local axis scaled by 2 spans 2 texture units.
  const glm::vec3 scale(glm::length(transform[0]), glm::length(transform[1]), glm::length(transform[2]));
  for (const auto& corner : c) {
    const glm::vec3 d = (corner - c[0]) * scale;
    // Equal limits mean no blending along the face and also avoid a division by zero. For a box
    // 0.2 high, a top corner gives (0.1 + 0.1) / 0.2 = 1.
    const float blend = yMax > yMin ? (corner.y - yMin) / (yMax - yMin) : 0.0f;
    part.vertices.push_back(
        MakeVertex(transform, corner, n, glm::vec2(glm::dot(d, u), glm::dot(d, w)), blend));
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) part.indices.push_back(base + i);
}

void MeshBuilder::Box(const glm::mat4& transform, glm::vec3 size) {
  auto& part = Part();
  const glm::vec3 h = size * 0.5f;
  // Counter-clockwise seen from outside (glTF front faces).
  const glm::vec3 faces[6][4] = {
      {{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}},      // +X
      {{-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}},  // -X
      {{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}},      // +Y
      {{-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}},  // -Y
      {{h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}},      // +Z
      {{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}},  // -Z
  };
  for (const auto& face : faces) Quad(part, transform, face, -h.y, h.y);
}

void MeshBuilder::Wedge(const glm::mat4& transform, glm::vec3 size) {
  auto& part = Part();
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 slope[4] = {{-h.x, h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, -h.z}};
  const glm::vec3 back[4] = {{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}};
  const glm::vec3 bottom[4] = {{-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}};
  Quad(part, transform, slope, -h.y, h.y);
  Quad(part, transform, back, -h.y, h.y);
  Quad(part, transform, bottom, -h.y, h.y);
  // Two triangular sides, written as degenerate quads so they share the quad path.
  const glm::vec3 right[4] = {{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, h.z}};
  // The repeated corner comes last, so the first three still give the normal and only the second
  // triangle collapses to zero area.
  const glm::vec3 left[4] = {{-h.x, -h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}};
  Quad(part, transform, right, -h.y, h.y);
  Quad(part, transform, left, -h.y, h.y);
}

void MeshBuilder::Frustum(const glm::mat4& transform, float r0, float r1, float length, int sides) {
  auto& part = Part();
  // Tilts the side normals along Z by the taper. Radii 0.2 and 0.1 over a length of 0.5 give 0.2,
  // leaning towards the narrow end; equal radii give 0. `length` must not be zero.
  const float slope = (r0 - r1) / length;
  auto ring = [&](int i, float r, float z) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return glm::vec3(std::cos(a) * r, std::sin(a) * r, z);
  };
  for (int i = 0; i < sides; ++i) {
    const auto base = static_cast<uint32_t>(part.vertices.size());
    // The last side uses k = `sides` rather than wrapping to 0, so its u runs on to the full
    // circumference instead of jumping back across the texture.
    for (int k : {i, i + 1}) {
      const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
      const glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), std::sin(a), slope));
      const float u = static_cast<float>(k) / static_cast<float>(sides) * 2.0f * kPi * std::max(r0, r1);
      part.vertices.push_back(MakeVertex(transform, ring(k, r0, 0.0f), n, {u, 0.0f}, 0.0f));
      part.vertices.push_back(MakeVertex(transform, ring(k, r1, length), n, {u, length}, 1.0f));
    }
    // The four vertices are near and far at the first angle, then near and far at the second, so
    // this order faces outwards.
    for (uint32_t j : {0u, 2u, 3u, 0u, 3u, 1u}) part.indices.push_back(base + j);
  }
  // Caps, fanned from the centre.
  for (int cap = 0; cap < 2; ++cap) {
    const float z = cap == 0 ? 0.0f : length;
    const float r = cap == 0 ? r0 : r1;
    // A radius of zero is a cone's tip, which has no cap to draw.
    if (r <= 0.0f) continue;
    const glm::vec3 n(0.0f, 0.0f, cap == 0 ? -1.0f : 1.0f);
    const auto centre = static_cast<uint32_t>(part.vertices.size());
    part.vertices.push_back(MakeVertex(transform, {0.0f, 0.0f, z}, n, {0.0f, 0.0f}, cap));
    for (int i = 0; i <= sides; ++i) {
      const glm::vec3 p = ring(i, r, z);
      part.vertices.push_back(MakeVertex(transform, p, n, {p.x, p.y}, cap));
    }
    for (int i = 0; i < sides; ++i) {
      const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
      part.indices.push_back(centre);
      // The near cap faces -Z, so its triangles run the opposite way round to stay front-facing.
      part.indices.push_back(cap == 0 ? a + 1 : a);
      part.indices.push_back(cap == 0 ? a : a + 1);
    }
  }
}

void MeshBuilder::Cylinder(const glm::mat4& transform, float radius, float length, int sides, bool smooth) {
  if (smooth) {
    Frustum(transform, radius, radius, length, sides);
    return;
  }
  // Faceted: one flat quad per side.
  auto& part = Part();
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
    const glm::vec3 q[4] = {{std::cos(a0) * radius, std::sin(a0) * radius, 0.0f},
                            {std::cos(a1) * radius, std::sin(a1) * radius, 0.0f},
                            {std::cos(a1) * radius, std::sin(a1) * radius, length},
                            {std::cos(a0) * radius, std::sin(a0) * radius, length}};
    // Passing equal limits gives all the side vertices the same blend, as local Y goes round the
    // cylinder here and not along it.
    Quad(part, transform, q, 0.0f, 0.0f);
  }
  const float zs[2] = {0.0f, length};
  for (int cap = 0; cap < 2; ++cap) {
    const glm::vec3 n(0.0f, 0.0f, cap == 0 ? -1.0f : 1.0f);
    const auto centre = static_cast<uint32_t>(part.vertices.size());
    part.vertices.push_back(MakeVertex(transform, {0.0f, 0.0f, zs[cap]}, n, {0.0f, 0.0f}, 0.0f));
    for (int i = 0; i <= sides; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
      const glm::vec3 p(std::cos(a) * radius, std::sin(a) * radius, zs[cap]);
      part.vertices.push_back(MakeVertex(transform, p, n, {p.x, p.y}, 0.0f));
    }
    for (int i = 0; i < sides; ++i) {
      const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
      part.indices.push_back(centre);
      part.indices.push_back(cap == 0 ? a + 1 : a);
      part.indices.push_back(cap == 0 ? a : a + 1);
    }
  }
}

// Poles lie on local Y. Each ring repeats its first position at the end so u can reach 1 at the
// seam: 6 rings and 10 segments make 7 * 11 = 77 vertices.
void MeshBuilder::Sphere(const glm::mat4& transform, float radius, int rings, int segments) {
  auto& part = Part();
  const auto base = static_cast<uint32_t>(part.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      part.vertices.push_back(MakeVertex(transform, n * radius, n,
                                         {static_cast<float>(s) / static_cast<float>(segments),
                                          static_cast<float>(r) / static_cast<float>(rings)},
                                         0.5f - n.y * 0.5f));
    }
  }
  const auto stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // `a` and `b` sit on the same meridian, one ring apart. At each pole one ring has shrunk to
      // a point, so one of the two triangles there has no area.
      const uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      const uint32_t b = a + stride;
      for (uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) part.indices.push_back(i);
    }
  }
}

}  // namespace vardosk::models
