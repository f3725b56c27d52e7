/*
 * Picks the mesh an object shows: an owned mesh comes first, then a shared one, then the built-in
 * primitive, and each setter clears the other two sources.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::SharedMesh() const {
  if (owned) return owned.get();
  if (shared) return shared;
  return Mesh::Primitive(primitive);
}

void MeshFilter::SetSharedMesh(Mesh* value) {
  shared = value;
  owned.reset();
  primitive = PrimitiveType::None;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> value) {
  owned = std::move(value);
  shared = nullptr;
  primitive = PrimitiveType::None;
}

void MeshFilter::SetPrimitive(PrimitiveType value) {
  primitive = value;
  shared = nullptr;
  owned.reset();
}

void MeshFilter::OnCloned(const Component& source) {
  const auto& from = static_cast<const MeshFilter&>(source);
  shared = from.shared;
  // Copies the shared_ptr, so both filters keep one mesh alive.
  owned = from.owned;
}

}  // namespace engine
