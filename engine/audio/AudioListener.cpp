/*
 * Registers listeners with the current audio system as they are enabled and disabled, and keeps
 * the global volume and pause. The setters store the value first, so it is remembered even when no
 * system exists, and forward it to the mixer when one does.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
float gVolume = 1;
bool gPaused = false;
}  // namespace

// Keeps the system from holding on to a destroyed listener.
AudioListener::~AudioListener() {
  if (auto* s = AudioSystem::Current()) s->RemoveListener(*this);
}

AudioListener* AudioListener::Active() {
  auto* s = AudioSystem::Current();
  return s ? s->Listener() : nullptr;
}

float AudioListener::Volume() { return gVolume; }
void AudioListener::SetVolume(float volume) {
  gVolume = std::clamp(volume, 0.0f, 1.0f);
  if (auto* s = AudioSystem::Current()) s->Mixer().SetMasterVolume(gVolume);
}
bool AudioListener::Pause() { return gPaused; }
void AudioListener::SetPause(bool paused) {
  gPaused = paused;
  if (auto* s = AudioSystem::Current()) s->Mixer().SetPausedAll(paused);
}

void AudioListener::OnEnable() {
  if (auto* s = AudioSystem::Current()) s->AddListener(*this);
}
void AudioListener::OnDisable() {
  if (auto* s = AudioSystem::Current()) s->RemoveListener(*this);
}

}  // namespace engine
