#pragma once
// Which mesh an object shows: a built-in primitive (the "primitive" field in JSON), a shared mesh, or a
// mesh this filter owns.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
 public:
  Mesh* SharedMesh() const;
  void SetSharedMesh(Mesh* value);
  // Keeps `value` alive for as long as this filter (and its clones) use it.
  void SetMesh(std::shared_ptr<Mesh> value);
  PrimitiveType Primitive() const { return primitive; }
  void SetPrimitive(PrimitiveType value);

  void OnCloned(const Component& source) override;

  template <class V>
  void Fields(V& v) {
    v("primitive", primitive);
  }

 private:
  PrimitiveType primitive = PrimitiveType::None;
  Mesh* shared = nullptr;
  std::shared_ptr<Mesh> owned;
};

}  // namespace engine
