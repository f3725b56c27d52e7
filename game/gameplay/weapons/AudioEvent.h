#pragma once
// Target of animation events that play a clip on the object's audio source.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/AudioSourceExtension.h"

namespace Ferrox::Runtime {

class AudioEvent : public engine::Behaviour {
 public:
  static void RegisterMessages(engine::MessageMap<AudioEvent>& m) {
    m.Add("PlaySound", &AudioEvent::PlaySound);
  }
  void Start() override { audioSource = GetComponent<engine::AudioSource>(); }
  // Honours the sound setting, as every one-shot of the game does.
  void PlaySound(engine::AudioClip* clip) {
    OVFramework::Framework::Audio::AudioSourceExtension::PlayOneShotExt(audioSource.get(), clip);
  }

  template <class V>
  void Fields(V&) {}

 private:
  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace Ferrox::Runtime
