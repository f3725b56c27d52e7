#pragma once
// An ejected casing: on its first collision after each spawn it clinks with probability _rate.
#include "engine/pool/IPoolable.h"
#include "engine/scene/Behaviour.h"
#include "game/core/AudioClipInfo.h"

namespace Ferrox::Runtime {

class Shell : public engine::Behaviour, public engine::IPoolable {
 public:
  void OnSpawned() override { _collised = false; }
  void OnCollisionEnter(const engine::Collision& collision) override;
  bool Collised() const { return _collised; }

  template <class V>
  void Fields(V& v) {
    v("_collisionClip", _collisionClip);
    v("_rate", _rate);
  }

 private:
  OVFramework::Utilities::AudioClipInfo _collisionClip;
  float _rate = 0.5f;  // chance of the clink
  bool _collised = false;
};

}  // namespace Ferrox::Runtime
