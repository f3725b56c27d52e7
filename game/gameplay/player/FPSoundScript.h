#pragma once
// The player's voice: damage grunts that never overlap, and a death cry.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class AudioClip;
}

namespace Ferrox::Runtime {

class FPSoundScript : public engine::Behaviour {
 public:
  void PlayDamageClip();
  void PlayDeathClip();

  template <class V>
  void Fields(V& v) {
    v("damageClips", damageClips);
    v("deathClips", deathClips);
  }

 private:
  std::vector<engine::AudioClip*> damageClips;
  std::vector<engine::AudioClip*> deathClips;
  float nextDamageTime = 0;  // game time when the next grunt may start
};

}  // namespace Ferrox::Runtime
