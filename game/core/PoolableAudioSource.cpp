/*
 * Returns a pooled audio object to its pool once it has been silent for DespawnDelay. PlayOneShot
 * records when its sound will end, Sounding combines that with the source's own state, and Update
 * measures the silence. OnSpawned clears both times for a reused copy.
 */
#include "game/core/PoolableAudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/GameObject.h"

namespace OVFramework::Framework::Audio {

engine::AudioSource* PoolableAudioSource::Source() {
  if (!source) source = GetComponent<engine::AudioSource>();
  return source.get();
}

void PoolableAudioSource::PlayOneShot(engine::AudioClip* clip, float volume) {
  auto* source = Source();
  if (!source || !clip) return;
  source->PlayOneShot(clip, volume);
  // Pitch scales the playing time: a 2 s clip at pitch 0.5 lasts 4 s. The floor keeps the divisor
  // above zero.
  float pitch = std::max(source->Pitch(), 0.01f);
  endsAt = std::max(endsAt, engine::AudioSettings::DspTime() + clip->Length() / pitch);
  silentSince = -1;
}

bool PoolableAudioSource::Sounding() {
  auto* source = Source();
  return (source && source->IsPlaying()) || engine::AudioSettings::DspTime() < endsAt;
}

void PoolableAudioSource::Update() {
  if (!engine::PoolManager::IsSpawned(&gameObject())) return;
  double now = engine::AudioSettings::DspTime();
  if (Sounding()) {
    silentSince = -1;
    return;
  }
  if (silentSince < 0) silentSince = std::max(now, endsAt);
  if (now - silentSince >= DespawnDelay) engine::PoolManager::Despawn(&gameObject());
}

void PoolableAudioSource::OnSpawned() {
  endsAt = 0;
  silentSince = -1;
}

}  // namespace OVFramework::Framework::Audio
