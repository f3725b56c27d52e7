#pragma once
// Bakes the level's navmesh from its static colliders when the level starts (or takes it from the
// cache in the data folder), so soldiers can walk before the first one spawns.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"

class LevelNavMesh : public engine::Behaviour {
 public:
  void Awake() override;
  void Start() override;
  bool Baked() const { return baked; }

  template <class V>
  void Fields(V& v) {
    v("_walkableLayers", _walkableLayers);
    v("_agentRadius", _agentRadius);
  }

 private:
  engine::LayerMask _walkableLayers = engine::LayerMask::Everything();
  float _agentRadius = 0.4f;  // metres
  bool baked = false;
};
