#include "engine/render/RenderPlan.h"

#include <algorithm>
#include <tuple>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
int TriangleCount(const Mesh& mesh) { return static_cast<int>(mesh.Triangles().size() / 3); }
}  // namespace

void RenderPlan::Build(const DrawList& list) {
  Clear();
  std::vector<const MeshDraw*> opaque;
  struct Transparent {
    int queue;
    float distance;
    const MeshDraw* mesh;
    const QuadDraw* quads;
  };
  std::vector<Transparent> blended;
  for (const auto& d : list.meshes) {
    if (d.material->Transparent())
      blended.push_back({d.material->RenderQueue(), d.distance, &d, nullptr});
    else
      opaque.push_back(&d);
  }
  for (const auto& q : list.quads)
    if (q.vertexCount > 0) blended.push_back({q.queue, q.distance, nullptr, &q});

  auto key = [](const MeshDraw* d) {
    return std::make_tuple(d->material->RenderQueue(), d->mesh, d->material->MainTexture(),
                           d->material->Lit());
  };
  std::stable_sort(opaque.begin(), opaque.end(),
                   [&](const MeshDraw* a, const MeshDraw* b) { return key(a) < key(b); });
  std::stable_sort(blended.begin(), blended.end(), [](const Transparent& a, const Transparent& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
  });

  auto addMesh = [&](const MeshDraw& d) {
    const Material& m = *d.material;
    bool joins = !commands.empty() && commands.back().kind == DrawCommand::Kind::Meshes &&
                 commands.back().mesh == d.mesh && commands.back().texture == m.MainTexture() &&
                 commands.back().lit == m.Lit() && commands.back().transparent == m.Transparent();
    if (!joins)
      commands.push_back({DrawCommand::Kind::Meshes, d.mesh, m.MainTexture(), m.Lit(), m.Transparent(),
                          static_cast<uint32_t>(instances.size()), 0});
    instances.push_back({d.model, m.GetColor()});
    ++commands.back().count;
    triangles += TriangleCount(*d.mesh);
  };
  for (const MeshDraw* d : opaque) addMesh(*d);
  for (const auto& t : blended) {
    if (t.mesh) {
      addMesh(*t.mesh);
      continue;
    }
    const QuadDraw& q = *t.quads;
    bool joins = !commands.empty() && commands.back().kind == DrawCommand::Kind::Quads &&
                 commands.back().texture == q.texture;
    if (!joins)
      commands.push_back({DrawCommand::Kind::Quads, nullptr, q.texture, false, true,
                          static_cast<uint32_t>(vertices.size()), 0});
    vertices.insert(vertices.end(), list.vertices.begin() + q.firstVertex,
                    list.vertices.begin() + q.firstVertex + q.vertexCount);
    commands.back().count += q.vertexCount;
    triangles += static_cast<int>(q.vertexCount / 2);
  }
}

}  // namespace engine
