#pragma once
// Baked navmeshes kept on disk, one file per scene (<folder>/<scene>.navmesh), keyed by a hash of
// the input triangles and the build settings. A file whose key differs is rebaked; a damaged one is
// logged and rebaked, never used.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "engine/base/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

enum class NavMeshCacheOutcome {
  Reused,    // the file matched
  Baked,     // there was no file
  Rebaked,   // the file was made from other geometry or settings
  Repaired,  // the file was damaged
  Failed,    // nothing could be baked (no walkable surface, bad input)
};

class NavMeshCache {
 public:
  explicit NavMeshCache(std::filesystem::path folder) : folder(std::move(folder)) {}

  const std::filesystem::path& Folder() const { return folder; }
  // Empty when the scene name cannot name a file under the folder.
  std::filesystem::path PathFor(std::string_view sceneName) const;

  // The cached navmesh when it matches, otherwise a fresh bake that is then stored. A store that
  // fails is logged; the baked mesh is still returned.
  std::shared_ptr<NavMeshData> LoadOrBake(std::string_view sceneName, const NavMeshBuildSettings& settings,
                                          std::span<const Vector3> vertices, std::span<const int> triangles,
                                          NavMeshCacheOutcome* outcome = nullptr);

  static std::uint64_t Key(const NavMeshBuildSettings& settings, std::span<const Vector3> vertices,
                           std::span<const int> triangles);

 private:
  std::filesystem::path folder;
};

}  // namespace engine
