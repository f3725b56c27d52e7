/*
 * Turns a DrawList into ordered draw commands in two steps: sort pointers to the draws, then walk
 * them and extend the last command while its state matches. A draw can only join the command
 * directly before it, so the sort keys decide how well batches form. Commands address instances,
 * vertices and joints as ranges in the plan's own arrays, but mesh, texture and material pointers
 * are borrowed and must stay alive while the plan is used.
 */
#include "engine/render/RenderPlan.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
int TriangleCount(const Mesh& mesh) { return static_cast<int>(mesh.Triangles().size() / 3); }

// More than this across in some direction (metres): a floor or a long wall, which covers much of the
// screen behind everything else.
constexpr float kLargeExtent = 15;

// Adds absolute matrix entries times the local extents per world axis, so rotation or mirroring
// cannot cancel a reach. An extent of 10 scaled by 2 reaches 20 and counts as large; unscaled it
// does not. Skinned meshes skip the test because the sort places them by joint count first.
bool IsLarge(const MeshDraw& d) {
  if (d.jointCount > 0) return false;
  const Vector3& e = d.mesh->GetBounds().extents;
  const float* m = d.model.m;  // column major
  for (int row = 0; row < 3; ++row) {
    float reach = std::fabs(m[row]) * e.x + std::fabs(m[4 + row]) * e.y + std::fabs(m[8 + row]) * e.z;
    if (reach > kLargeExtent) return true;
  }
  return false;
}

// What the device sets per command besides the per-instance colour: materials equal in these share
// one instanced draw.
auto SurfaceKey(const Material& m) {
  const Color& e = m.Emission();
  const Vector2& s = m.TextureScale();
  return std::make_tuple(m.MainTexture(), m.Lit(), m.WorldUv(), m.DoubleSided(), e.r, e.g, e.b, s.x, s.y);
}
}  // namespace

void RenderPlan::Build(const DrawList& list) {
  Clear();
  opaque.clear();
  blended.clear();
  for (const auto& d : list.meshes) {
    if (d.material->Transparent())
      blended.push_back({d.material->RenderQueue(), d.distance, &d, nullptr});
    else
      opaque.push_back({&d, IsLarge(d)});
  }
  for (const auto& q : list.quads)
    if (q.vertexCount > 0) blended.push_back({q.queue, q.distance, nullptr, &q});

  // Fields compare left to right, so distance only orders draws that already share a batch. Mesh
  // and texture compare by address: that groups equal ones, but the order of the groups means
  // nothing.
  auto key = [](const Opaque& o) {
    const MeshDraw* d = o.draw;
    // Skinned meshes last: a software rasteriser can start on everything before them while their
    // vertices are skinned (see GlDevice::DrawPlan).
    return std::make_tuple(d->material->RenderQueue(), d->jointCount > 0, o.large, d->mesh,
                           SurfaceKey(*d->material), d->distance);
  };
  std::stable_sort(opaque.begin(), opaque.end(),
                   [&](const Opaque& a, const Opaque& b) { return key(a) < key(b); });
  // Queue outranks distance: queue 1 at distance 5 is drawn before queue 2 at distance 50. Ties
  // keep list order, with meshes ahead of quads.
  std::stable_sort(blended.begin(), blended.end(), [](const Transparent& a, const Transparent& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
  });

  auto addMesh = [&](const MeshDraw& d) {
    const Material& m = *d.material;
    // Colour is not compared because it travels with each instance. A skinned draw always opens
    // its own command, and nothing joins it.
    bool joins = d.jointCount == 0 && !commands.empty() &&
                 commands.back().kind == DrawCommand::Kind::Meshes && commands.back().jointCount == 0 &&
                 commands.back().mesh == d.mesh && commands.back().transparent == m.Transparent() &&
                 SurfaceKey(*commands.back().material) == SurfaceKey(m);
    if (!joins) {
      DrawCommand c{DrawCommand::Kind::Meshes,
                    d.mesh,
                    m.MainTexture(),
                    m.Lit(),
                    m.Transparent(),
                    static_cast<uint32_t>(instances.size()),
                    0};
      c.material = &m;
      if (d.jointCount > 0) {
        // Taken before the append, so it indexes the plan's joints rather than the list's.
        c.firstJoint = static_cast<uint32_t>(joints.size());
        c.jointCount = d.jointCount;
        joints.insert(joints.end(), list.joints.begin() + d.firstJoint,
                      list.joints.begin() + d.firstJoint + d.jointCount);
      }
      commands.push_back(c);
    }
    instances.push_back({d.model, m.GetColor()});
    ++commands.back().count;
    triangles += TriangleCount(*d.mesh);
  };
  for (const Opaque& o : opaque) addMesh(*o.draw);
  for (const auto& t : blended) {
    if (t.mesh) {
      addMesh(*t.mesh);
      continue;
    }
    const QuadDraw& q = *t.quads;
    bool joins = !commands.empty() && commands.back().kind == DrawCommand::Kind::Quads &&
                 commands.back().texture == q.texture && commands.back().additive == q.additive;
    if (!joins) {
      DrawCommand c{DrawCommand::Kind::Quads,
                    nullptr,
                    q.texture,
                    false,
                    true,
                    static_cast<uint32_t>(vertices.size()),
                    0};
      c.additive = q.additive;
      commands.push_back(c);
    }
    vertices.insert(vertices.end(), list.vertices.begin() + q.firstVertex,
                    list.vertices.begin() + q.firstVertex + q.vertexCount);
    commands.back().count += q.vertexCount;
    // Four vertices make a quad of two triangles, so 8 vertices add 4.
    triangles += static_cast<int>(q.vertexCount / 2);
  }
}

}  // namespace engine
