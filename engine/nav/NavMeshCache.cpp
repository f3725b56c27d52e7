/*
 * Serves a scene's navmesh from disk when the stored file matches the current input, and otherwise
 * bakes and stores a new one. The input is hashed into a key, the file is read and checked against
 * it, and the check result decides between reuse and baking. Each file is a fixed header followed
 * by the serialised mesh, with separate hashes for the input (key) and for the stored bytes
 * (checksum).
 */
#include "engine/nav/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

// Bump when the baker's fixed parameters change, so older files are rebaked.
constexpr std::uint32_t kBakeVersion = 1;
// Has no terminating zero, so it must be compared and copied by size, not as a string.
constexpr char kMagic[8] = {'V', 'D', 'K', 'N', 'A', 'V', 'M', '1'};

// Written to disk as raw memory, so field order, sizes and the machine's byte order are the file
// format. The reserved field puts the 64-bit members on an 8-byte boundary without hidden padding:
// 8 + 4 + 4 + 3 × 8 = 40 bytes.
struct FileHeader {
  char magic[8];
  std::uint32_t version;
  std::uint32_t reserved;
  std::uint64_t key;
  std::uint64_t payloadSize;
  std::uint64_t payloadHash;
};
static_assert(sizeof(FileHeader) == 40);

// Running byte-wise hash. Splitting the same bytes over several Add calls gives the same value,
// but their order matters. The multiplication wraps modulo 2^64, which is well defined for
// unsigned values.
class Fnv1a {
 public:
  void Add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash ^= p[i];
      hash *= 0x100000001b3ull;
    }
  }
  // Hashes the object's memory, so T must have no padding bytes; otherwise equal values could hash
  // differently.
  template <class T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  std::uint64_t Value() const { return hash; }

 private:
  std::uint64_t hash = 0xcbf29ce484222325ull;
};

std::uint64_t HashBytes(std::span<const std::uint8_t> bytes) {
  Fnv1a h;
  h.Add(bytes.data(), bytes.size());
  return h.Value();
}

enum class ReadResult { Missing, Stale, Damaged, Loaded };

// Checks run from cheap to costly, and each one makes the next possible. `why` is set only for
// Damaged and `out` holds a mesh only for Loaded. A path that cannot be examined counts as
// Missing, because exists() returns false on error.
ReadResult ReadCache(const std::filesystem::path& path, std::uint64_t key,
                     const NavMeshBuildSettings& settings, std::shared_ptr<NavMeshData>& out,
                     std::string& why) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return ReadResult::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return why = "cannot be opened", ReadResult::Damaged;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return why = "cannot be read", ReadResult::Damaged;
  FileHeader header;
  if (bytes.size() < sizeof header) return why = "is too short", ReadResult::Damaged;
  std::memcpy(&header, bytes.data(), sizeof header);
  // The version is tested before the key, so a file from another bake version ends here and is not
  // reported as Stale.
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kBakeVersion)
    return why = "has an unknown header", ReadResult::Damaged;
  std::span<const std::uint8_t> payload(bytes.data() + sizeof header, bytes.size() - sizeof header);
  // Requires an exact match, so both a cut-off file and one with extra bytes at the end are
  // refused.
  if (header.payloadSize != payload.size()) return why = "has the wrong size", ReadResult::Damaged;
  // Must come before FromBytes, which checks only the header and size and would accept altered
  // polygon data.
  if (HashBytes(payload) != header.payloadHash) return why = "fails its checksum", ReadResult::Damaged;
  // Compared after the checksum, so a damaged file is reported as damaged even when its key is
  // also out of date.
  if (header.key != key) return ReadResult::Stale;
  out = NavMeshData::FromBytes(payload, settings);
  if (!out) return why = "holds no valid navmesh", ReadResult::Damaged;
  return ReadResult::Loaded;
}

// The payload is a view into the mesh's own memory; it is copied behind the header so the file
// goes out in one atomic write. If the folder cannot be made, no write is attempted.
void WriteCache(const std::filesystem::path& path, std::uint64_t key, const NavMeshData& data) {
  const auto payload = data.Bytes();
  FileHeader header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kBakeVersion;
  header.key = key;
  header.payloadSize = payload.size();
  header.payloadHash = HashBytes(payload);
  std::string bytes(sizeof header + payload.size(), '\0');
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, payload.data(), payload.size());
  if (!Files::CreateFolders(path.parent_path()) || !Files::WriteAtomic(path, bytes))
    Log::Warning("Navmesh cache: could not store {}", path.string());
}

}  // namespace

std::filesystem::path NavMeshCache::PathFor(std::string_view sceneName) const {
  if (sceneName.empty()) return {};
  auto path = Files::SafeJoin(folder, std::string(sceneName) + ".navmesh");
  return path ? *path : std::filesystem::path{};
}

// Settings are hashed field by field, so a new field must be added to this list or changing it
// would keep reusing old files. The element counts go in ahead of each array so that data cannot
// shift between the two lists and still give the same key.
std::uint64_t NavMeshCache::Key(const NavMeshBuildSettings& settings, std::span<const Vector3> vertices,
                                std::span<const int> triangles) {
  Fnv1a h;
  h.AddValue(kBakeVersion);
  h.AddValue(DT_NAVMESH_VERSION);
  const float fields[] = {settings.agentRadius,  settings.agentHeight, settings.agentClimb,
                          settings.agentSlope,   settings.cellSize,    settings.cellHeight,
                          settings.minRegionArea};
  h.Add(fields, sizeof fields);
  h.AddValue(static_cast<std::uint64_t>(vertices.size()));
  h.Add(vertices.data(), vertices.size_bytes());
  h.AddValue(static_cast<std::uint64_t>(triangles.size()));
  h.Add(triangles.data(), triangles.size_bytes());
  return h.Value();
}

std::shared_ptr<NavMeshData> NavMeshCache::LoadOrBake(std::string_view sceneName,
                                                      const NavMeshBuildSettings& settings,
                                                      std::span<const Vector3> vertices,
                                                      std::span<const int> triangles,
                                                      NavMeshCacheOutcome* outcome) {
  const std::uint64_t key = Key(settings, vertices, triangles);
  const auto path = PathFor(sceneName);
  if (path.empty())
    Log::Warning("Navmesh cache: '{}' cannot name a cache file; baking without one", sceneName);

  // Stands for both a missing file and a scene name without a usable path; the cases below change
  // it only when an existing file was rejected.
  NavMeshCacheOutcome result = NavMeshCacheOutcome::Baked;
  if (!path.empty()) {
    std::shared_ptr<NavMeshData> cached;
    std::string why;
    switch (ReadCache(path, key, settings, cached, why)) {
      case ReadResult::Loaded:
        if (outcome) *outcome = NavMeshCacheOutcome::Reused;
        return cached;
      case ReadResult::Missing:
        break;
      case ReadResult::Stale:
        Log::Info("Navmesh cache: {} is out of date; rebaking", path.string());
        result = NavMeshCacheOutcome::Rebaked;
        break;
      case ReadResult::Damaged:
        Log::Warning("Navmesh cache: {} {}; rebaking", path.string(), why);
        result = NavMeshCacheOutcome::Repaired;
        break;
    }
  }
  auto baked = NavMeshBuilder::Build(settings, vertices, triangles);
  // Returning before the write leaves any existing file on disk untouched.
  if (!baked) {
    if (outcome) *outcome = NavMeshCacheOutcome::Failed;
    return nullptr;
  }
  // A failed store does not change the outcome; the next load simply has to bake again.
  if (!path.empty()) WriteCache(path, key, *baked);
  if (outcome) *outcome = result;
  return baked;
}

}  // namespace engine
