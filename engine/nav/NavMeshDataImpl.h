#pragma once
// Detour side of NavMeshData; only the navigation sources include this.
#include <DetourNavMesh.h>

#include "engine/nav/NavMeshData.h"

namespace engine {

struct NavMeshData::Impl {
  ~Impl() {
    if (mesh) dtFreeNavMesh(mesh);
  }
  dtNavMesh* mesh = nullptr;
};

}  // namespace engine
