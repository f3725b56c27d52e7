/*
 * Converts between serialised navmesh bytes and a live single-tile Detour mesh. Loading checks the
 * header and the size it implies, copies the bytes into Detour's allocator and hands that copy to
 * the mesh, which then owns it. The accessors all read tile 0, the only tile such a mesh has.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/nav/NavMeshDataImpl.h"

namespace engine {

namespace {

// Rounds up to a multiple of 4, so 5 becomes 8 and 8 stays 8.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// Size Detour will read for this header; the counts come from outside, so negatives are rejected.
bool ExpectedSize(const dtMeshHeader& h, size_t& size) {
  // The cap of 1 << 24 per count also keeps the products below far from overflowing a 64-bit size.
  const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) return false;
  auto n = [](int c) { return static_cast<size_t>(c); };
  // Adds up the sections of a Detour tile, each padded to 4 bytes as Detour lays them out. Detail
  // triangles take 4 bytes each, so 5 of them add 20. A section left out here would let a
  // truncated buffer pass.
  size = Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * n(h.vertCount)) +
         Align4(sizeof(dtPoly) * n(h.polyCount)) + Align4(sizeof(dtLink) * n(h.maxLinkCount)) +
         Align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) +
         Align4(sizeof(float) * 3 * n(h.detailVertCount)) + Align4(4 * n(h.detailTriCount)) +
         Align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
         Align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
  return true;
}

}  // namespace

NavMeshData::NavMeshData(std::unique_ptr<Impl> impl, const NavMeshBuildSettings& settings)
    : impl(std::move(impl)), settings(settings) {}

// Defined here because destroying the Impl pointer needs the complete type, which the public
// header only declares.
NavMeshData::~NavMeshData() = default;

// The caller keeps its buffer and may free it on return. The settings are stored as given and are
// not compared with the mesh.
std::shared_ptr<NavMeshData> NavMeshData::FromBytes(std::span<const std::uint8_t> bytes,
                                                    const NavMeshBuildSettings& settings) {
  // Detour reads the header without bounds checks, so check its size and identity first.
  if (bytes.size() < sizeof(dtMeshHeader)) {
    Log::Warning("Navmesh data is too short ({} bytes)", bytes.size());
    return nullptr;
  }
  // Copied out rather than cast in place, since the incoming bytes may not be aligned for the
  // struct.
  dtMeshHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
    Log::Warning("Navmesh data has an unknown header");
    return nullptr;
  }
  size_t expected = 0;
  // Only a shortfall is refused here; bytes beyond the expected size are accepted.
  if (!ExpectedSize(header, expected) || expected > bytes.size()) {
    Log::Warning("Navmesh data is truncated or its header is damaged");
    return nullptr;
  }
  // Must come from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it with dtFree. It
  // must also be a private copy, because Detour writes polygon links into the tile while adding
  // it.
  auto* copy = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
  if (!copy) return nullptr;
  std::memcpy(copy, bytes.data(), bytes.size());
  auto impl = std::make_unique<Impl>();
  impl->mesh = dtAllocNavMesh();
  if (!impl->mesh) {
    dtFree(copy);
    return nullptr;
  }
  if (dtStatusFailed(impl->mesh->init(copy, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA))) {
    // A failed init leaves the buffer with us.
    dtFree(copy);
    Log::Warning("Navmesh data was rejected by Detour");
    return nullptr;
  }
  // make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<NavMeshData>(new NavMeshData(std::move(impl), settings));
}

// Returns a view, not a copy, so it is valid only while this object lives.
std::span<const std::uint8_t> NavMeshData::Bytes() const {
  // The const pointer selects the public overload of getTile; the non-const one is private in
  // dtNavMesh.
  const dtNavMesh* mesh = impl->mesh;
  const dtMeshTile* tile = mesh->getTile(0);
  if (!tile || !tile->data) return {};
  return {tile->data, static_cast<size_t>(tile->dataSize)};
}

int NavMeshData::PolygonCount() const {
  const dtNavMesh* mesh = impl->mesh;
  const dtMeshTile* tile = mesh->getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

Bounds NavMeshData::GetBounds() const {
  const dtNavMesh* mesh = impl->mesh;
  const dtMeshTile* tile = mesh->getTile(0);
  // The vertex check matters because the box is seeded from vertex 0.
  if (!tile || !tile->header || tile->header->vertCount == 0) return {};
  // The header's box is the voxel grid's; the polygons' own extent is what callers want.
  Vector3 lo{tile->verts[0], tile->verts[1], tile->verts[2]};
  Vector3 hi = lo;
  // Vertices are packed x, y, z, so vertex 2 occupies floats 6 to 8. Only polygon vertices count;
  // detail mesh heights are not included.
  for (int i = 1; i < tile->header->vertCount; ++i) {
    const Vector3 v{tile->verts[i * 3], tile->verts[i * 3 + 1], tile->verts[i * 3 + 2]};
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
