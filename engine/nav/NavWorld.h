#pragma once
// Per-world navigation state: the active mesh, a query object and the crowd that moves the agents.
// Internal to the navigation sources.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMeshAgent;
class World;

namespace detail {

// How far from the mesh points may be and still count as on it (half sizes of the search box).
inline constexpr Vector3 kPlacementExtents{1.0f, 2.0f, 1.0f};
inline constexpr Vector3 kDestinationExtents{3.0f, 2.0f, 3.0f};
inline constexpr int kMaxCrowdAgents = 256;
inline constexpr float kMaxAgentRadius = 2.0f;
inline constexpr int kMaxQueryNodes = 4096;
inline constexpr int kMaxPathPolys = 1024;

inline Vector3 ToVector3(const float* p) { return {p[0], p[1], p[2]}; }

class NavWorld {
 public:
  // The world's state, made (and hooked into its frame) on first use.
  static NavWorld& For(World& world);
  // Null when the world has not used navigation.
  static NavWorld* Find(World& world);

  explicit NavWorld(World& world);
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  void SetData(std::shared_ptr<const NavMeshData> value);
  const std::shared_ptr<const NavMeshData>& Data() const { return data; }
  dtNavMeshQuery* Query() const { return query.get(); }
  dtCrowd* Crowd() const { return crowd.get(); }
  const dtQueryFilter& Filter() const { return filter; }

  // Nearest polygon and point within the box around `p`.
  bool Nearest(const Vector3& p, const Vector3& halfExtents, dtPolyRef& ref, Vector3& point) const;

  // Straightened path between two points near the mesh; false when either end is off it or no
  // polygon route exists. `partial` tells a route that stops short of `to`.
  bool StraightPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners,
                    bool& partial) const;

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  // Moves every agent by dt seconds; nothing moves when dt is 0.
  void Step(float dt);

 private:
  struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  };
  struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
  };

  std::shared_ptr<const NavMeshData> data;
  std::unique_ptr<dtNavMeshQuery, QueryFree> query;
  std::unique_ptr<dtCrowd, CrowdFree> crowd;
  dtQueryFilter filter;
  std::vector<NavMeshAgent*> agents;
};

}  // namespace detail

}  // namespace engine
