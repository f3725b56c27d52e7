#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
AudioSystem* gCurrent = nullptr;
uint64_t gSerial = 0;
}  // namespace

AudioSystem::AudioSystem(World& world, AudioSystemOptions options) : world(world), serial(++gSerial) {
  if (options.useSdlDevice) {
    auto sdl = std::make_unique<SdlAudioDevice>();
    std::string error;
    if (sdl->Open(options.sampleRate, options.bufferFrames, error))
      device = std::move(sdl);
    else
      Log::Warning("No audio output ({}); sound is mixed silently", error);
  }
  if (!device) device = std::make_unique<NullAudioDevice>(options.sampleRate);
  mixer = std::make_unique<AudioMixer>(device->SampleRate());
  mixer->SetMasterVolume(AudioListener::Volume());
  mixer->SetPausedAll(AudioListener::Pause());
  previous = gCurrent;
  gCurrent = this;
  device->Start(*mixer);
  phase = world.AddPhaseHandler(FramePhase::Input, [this] {
    Sync();
    device->Advance(this->world.GetTime().unscaledDelta);
  });
}

AudioSystem::~AudioSystem() {
  phase.Reset();
  device->Stop();
  mixer->StopAll();
  if (gCurrent == this) gCurrent = previous;
}

AudioSystem* AudioSystem::Current() { return gCurrent; }

void AudioSystem::Sync() {
  for (auto* s : sources) s->Sync();
}

void AudioSystem::AddSource(AudioSource& source) {
  if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}
void AudioSystem::RemoveSource(AudioSource& source) { std::erase(sources, &source); }

void AudioSystem::AddListener(AudioListener& listener) {
  RemoveListener(listener);
  if (!listeners.empty())
    Log::Warning("More than one audio listener is enabled; '{}' hears", listener.Name());
  listeners.push_back(&listener);
}
void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(listeners, &listener); }

}  // namespace engine
