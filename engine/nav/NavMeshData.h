#pragma once
// A baked navmesh, immutable once made. Several worlds may share one.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/base/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

class NavMeshData {
 public:
  struct Impl;

  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // From bytes made by Bytes(); null, with the reason logged, when the header or the size is wrong.
  // The contents are not checked further: damaged bytes must be caught before (the cache does).
  static std::shared_ptr<NavMeshData> FromBytes(std::span<const std::uint8_t> bytes,
                                                const NavMeshBuildSettings& settings);

  // The serialised mesh, as written to the cache.
  std::span<const std::uint8_t> Bytes() const;
  const NavMeshBuildSettings& Settings() const { return settings; }
  int PolygonCount() const;
  Bounds GetBounds() const;

  Impl& Internal() const { return *impl; }

 private:
  NavMeshData(std::unique_ptr<Impl> impl, const NavMeshBuildSettings& settings);

  std::unique_ptr<Impl> impl;
  NavMeshBuildSettings settings;
};

}  // namespace engine
