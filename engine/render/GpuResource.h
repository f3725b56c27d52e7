#pragma once
// GPU-side copy of a mesh or texture, owned by the CPU object and made by the device that draws it.
#include <cstdint>
#include <memory>

namespace engine {

class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

// The slot a mesh or texture keeps its GPU copy in; `version` is the CPU data version it was made from.
struct GpuSlot {
  std::unique_ptr<GpuResource> resource;
  uint64_t version = 0;
};

}  // namespace engine
