/*
 * Turns raw triangles into a serialised Detour tile and wraps it as shared navmesh data. Input is
 * checked first, then the triangles are voxelised, filtered, eroded by the agent radius, split
 * into regions, traced into contours and rebuilt as polygons with a height detail mesh. Each stage
 * consumes the previous one's result, so the order is fixed. A failure at any stage returns null,
 * and the owning pointers release the intermediate results.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Forwards only Recast's errors to the engine log; progress messages and warnings are dropped. The
// build passes one instance to each Recast stage, and those stages report through it, which is why
// their failure branches return without logging.
class RecastLog : public rcContext {
 public:
  RecastLog() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR) Log::Error("Navmesh bake: {}", std::string_view(message, length));
  }
};

// The free function is a template argument, so the deleter is stateless and the owning pointer
// stays the size of a raw one.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// One non-zero bit is enough, because Detour's default filter includes all flag bits.
constexpr unsigned short kWalkableFlag = 1;
constexpr float kMaxEdgeLength = 12.0f;     // metres; longer polygon edges are split
constexpr float kMaxEdgeError = 1.3f;       // cells a simplified contour may stray
constexpr int kMergeRegionCells = 400;      // regions below this merge into a neighbour
constexpr float kDetailSampleCells = 3.0f;  // detail mesh sample spacing
constexpr float kDetailMaxErrorCells = 1.0f;

// NaN fails every comparison here, so a NaN in any field is rejected. The lower limits on the cell
// sizes also keep the divisions in the build away from zero.
bool ValidSettings(const NavMeshBuildSettings& s) {
  return s.agentRadius >= 0 && s.agentHeight > 0 && s.agentClimb >= 0 && s.agentSlope >= 0 &&
         s.agentSlope < 90 && s.cellSize > 0.01f && s.cellHeight > 0.01f && s.minRegionArea >= 0;
}

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildSettings& settings,
                                                   std::span<const Vector3> vertices,
                                                   std::span<const int> triangles) {
  if (!ValidSettings(settings)) {
    Log::Error("Navmesh bake: invalid settings");
    return nullptr;
  }
  if (triangles.size() % 3 != 0) {
    Log::Error("Navmesh bake: {} triangle indices is not a whole number of triangles", triangles.size());
    return nullptr;
  }
  // Recast indexes the vertex array without bounds checks, so each index has to be proven valid
  // before the first Recast call.
  for (int index : triangles)
    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
      Log::Error("Navmesh bake: triangle index {} is out of range", index);
      return nullptr;
    }
  // Past this point at least one valid index exists, so the vertex array cannot be empty and
  // taking the address of its first element is allowed.
  if (triangles.empty()) {
    Log::Warning("Navmesh bake: no geometry");
    return nullptr;
  }
  // Recast reads vertices as a flat float array, which works only while Vector3 is three packed
  // floats.
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  const float* verts = &vertices.data()->x;
  const int vertCount = static_cast<int>(vertices.size());
  const int triCount = static_cast<int>(triangles.size() / 3);

  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentSlope;
  // The small bias keeps 0.4 / 0.1 from rounding to 3 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch - 1e-3f));
  // Climb rounds down so the mesh never allows a higher step than asked, while height and radius
  // round up so clearance is never short. With the defaults, 0.4 / 0.05 gives 8 cells of climb,
  // and a radius of 0.6 on 0.25 cells would give 3 rather than 2.4.
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch + 1e-3f));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs - 1e-3f));
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = kMaxEdgeError;
  // Recast counts region area in cells: the default 2 m² on 0.25 m cells is 2 / 0.0625 = 32 cells.
  cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = kMergeRegionCells;
  // Detour refuses polygons with more vertices than this, so Recast must not merge beyond it.
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // The detail settings are world distances, unlike the cell counts above: 3 cells of 0.25 m make
  // a 0.75 m spacing.
  cfg.detailSampleDist = kDetailSampleCells * cfg.cs;
  cfg.detailSampleMaxError = kDetailMaxErrorCells * cfg.ch;
  RecastLog ctx;
  std::vector<unsigned char> areas(triCount, RC_NULL_AREA);
  // Only triangles that face up within the slope limit get marked. The rest keep the null area but
  // are still rasterised below, so walls and ceilings block space.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, triangles.data(), triCount,
                          areas.data());
  if (std::all_of(areas.begin(), areas.end(), [](unsigned char a) { return a == RC_NULL_AREA; })) {
    Log::Warning("Navmesh bake: the geometry has no walkable surface");
    return nullptr;
  }
  rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Polygon mesh coordinates are 16-bit, hence the upper limit. The size is rounded to whole
  // cells, so geometry narrower than half a cell gives 0 and is refused as well.
  if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 0xfffe || cfg.height > 0xfffe) {
    Log::Error("Navmesh bake: a {} x {} cell grid is out of range", cfg.width, cfg.height);
    return nullptr;
  }

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return nullptr;
  if (!rcRasterizeTriangles(&ctx, verts, vertCount, triangles.data(), areas.data(), triCount, *solid,
                            cfg.walkableClimb))
    return nullptr;
  // This filter can make a span walkable again when it lies within climb of a walkable one below.
  // It therefore runs first; after the other two it could restore spans they had just removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return nullptr;
  // Later stages read only the compact field, so the solid voxels are released early to lower peak
  // memory.
  solid.reset();
  // Shrinking the area by the radius lets path queries treat the agent as a point. It has to
  // happen before regions are built, since the polygons follow the region outlines.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return nullptr;
  // Watershed regions give the best polygons for a single mesh; baking is rare and cached.
  if (!rcBuildDistanceField(&ctx, *compact)) return nullptr;
  // Needs the distance field from the call above. The border is 0 because the whole level is one
  // tile with no neighbours to join.
  if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

  ContourSet contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return nullptr;
  PolyMesh polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return nullptr;
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return nullptr;
  // Marked triangles do not guarantee polygons: with a 0.5 m radius, a walkway less than 1 m wide
  // between walls erodes away completely.
  if (polys->npolys == 0) {
    Log::Warning("Navmesh bake: the geometry has no walkable surface");
    return nullptr;
  }
  // Vertex indices are 16-bit and 0xffff is reserved as the null index.
  if (polys->nverts >= 0xffff) {
    Log::Error("Navmesh bake: {} vertices is more than one mesh holds", polys->nverts);
    return nullptr;
  }
  // The default query filter only passes polygons with a flag set.
  for (int i = 0; i < polys->npolys; ++i) {
    // The flag must be derived before the next line overwrites the area it is read from.
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    if (polys->areas[i] == RC_WALKABLE_AREA) polys->areas[i] = 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, not the rounded cell counts in cfg. The polygon vertices are still
  // in cells; bmin, cs and ch let Detour convert them to world positions.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Log::Error("Navmesh bake: Detour could not build the mesh");
    return nullptr;
  }
  // FromBytes makes its own copy, so Detour's buffer is freed here whether or not that call
  // succeeded.
  auto result = NavMeshData::FromBytes({data, static_cast<size_t>(size)}, settings);
  dtFree(data);
  return result;
}

}  // namespace engine
