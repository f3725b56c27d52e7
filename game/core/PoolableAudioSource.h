#pragma once
// Marker on a pooled copy of an audio source: hands the copy back to its pool 1 s after its sound has
// stopped. One-shots do not count as the source playing, so the marker keeps their end itself.
#include "engine/pool/IPoolable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include "engine/audio/AudioSource.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace OVFramework::Framework::Audio {

class PoolableAudioSource : public engine::Behaviour, public engine::IPoolable {
 public:
  static constexpr double DespawnDelay = 1.0;  // seconds of audio clock after the sound ended

  // A one-shot on this copy's source.
  void PlayOneShot(engine::AudioClip* clip, float volume);
  bool Sounding();

  void Update() override;
  void OnSpawned() override;

 private:
  // Looked up once (every frame was a walk of the components with dynamic casts).
  engine::AudioSource* Source();

  engine::Ref<engine::AudioSource> source;
  double endsAt = 0;  // audio clock time the last one-shot ends
  double silentSince = -1;
};

}  // namespace OVFramework::Framework::Audio
