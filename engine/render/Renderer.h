#pragma once
// Base of everything drawn in the world. A renderer has a material (an asset, a shared pointer it owns,
// or the default), world bounds for culling, and adds its draws to a camera's list.
#include <memory>

#include "engine/base/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera;

class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  // The material drawn: the owned one, else the shared one, else Material::Default().
  Material* SharedMaterial() const;
  void SetSharedMaterial(Material* value);
  // Keeps `value` alive for as long as this renderer (and its clones) use it.
  void SetMaterial(std::shared_ptr<Material> value);
  // A material only this renderer uses, so edits touch nothing else: the one given to SetMaterial, or a
  // copy of the current one made on first use (clones make their own copy too).
  Material& MaterialInstance();

  // Bounds in world space; empty renderers have zero extents.
  virtual Bounds WorldBounds() const = 0;
  // Adds this renderer's draws for the camera whose position and axes `list` holds.
  virtual void Collect(DrawList& list) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const Component& source) override;

  // Whether the sun's shadow map sees it.
  bool CastShadows() const { return castShadows; }
  void SetCastShadows(bool value) { castShadows = value; }

  template <class V>
  void Fields(V& v) {
    v("material", material);
    v("castShadows", castShadows);
  }

 private:
  bool castShadows = true;
  Material* material = nullptr;
  std::shared_ptr<Material> owned;
  bool ownedIsMine = false;  // false for a material shared with the object this one was cloned from
};

}  // namespace engine
