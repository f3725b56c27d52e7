#pragma once
// A path over the navmesh: the corners of the straightened route, start and end included.
#include <vector>

#include "engine/base/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
  PathComplete,  // reaches the goal
  PathPartial,   // the goal is unreachable; ends at the reachable point nearest to it
  PathInvalid,   // no path
};

class NavMeshPath {
 public:
  NavMeshPathStatus Status() const { return status; }
  const std::vector<Vector3>& Corners() const { return corners; }
  // Sum of the corner-to-corner distances.
  float Length() const;
  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }

  void Set(NavMeshPathStatus value, std::vector<Vector3> points) {
    status = value;
    corners = std::move(points);
  }

 private:
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners;
};

}  // namespace engine
