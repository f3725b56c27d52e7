/*
 * Ties one world's audio together: a device pulls sound from the mixer, and an input-phase handler
 * syncs the sources and advances the device. The newest system becomes the current one that
 * sources look up. If the SDL device opens in the background, a worker thread only opens it; the
 * main thread makes the switch.
 */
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

AudioSystem::AudioSystem(World& world, AudioSystemOptions opts)
    : world(world), options(opts), serial(++gSerial) {
  if (options.useSdlDevice && !options.openDeviceInBackground) {
    auto sdl = std::make_unique<SdlAudioDevice>();
    std::string error;
    if (sdl->Open(options.sampleRate, options.bufferFrames, error))
      device = std::move(sdl);
    else
      Log::Warning("No audio output ({}); sound is mixed silently", error);
  }
  if (!device) device = std::make_unique<NullAudioDevice>(options.sampleRate);
  // The mixer takes the device's actual rate, which may differ from the requested one. The
  // listener's global volume and pause are then copied in, since a new mixer knows neither.
  mixer = std::make_unique<AudioMixer>(device->SampleRate());
  mixer->SetMasterVolume(AudioListener::Volume());
  mixer->SetPausedAll(AudioListener::Pause());
  previous = gCurrent;
  gCurrent = this;
  device->Start(*mixer);
  phase = world.AddPhaseHandler(FramePhase::Input, [this] {
    if (options.useSdlDevice && options.openDeviceInBackground) {
      // From the second frame: the window and SDL's other parts are up by then, so the worker's SDL
      // calls do not race the main thread's start-up.
      if (!openStarted && this->world.GetTime().frameCount >= 1) StartDeviceOpen();
      if (openStarted && openDone.load(std::memory_order_acquire) && opener.joinable()) TakeOpenedDevice();
    }
    Sync();
    device->Advance(this->world.GetTime().unscaledDelta);
  });
}

void AudioSystem::StartDeviceOpen() {
  openStarted = true;
  opener = std::thread([this] {
    auto sdl = std::make_unique<SdlAudioDevice>();
    std::string error;
    // The mixer already runs at this rate: ask SDL to convert rather than to change it.
    if (sdl->Open(mixer->SampleRate(), options.bufferFrames, error, false))
      opened = std::move(sdl);
    else
      openError = error;
    // Written last: the release store pairs with the acquire load in the phase handler, so opened
    // and openError are complete when read.
    openDone.store(true, std::memory_order_release);
  });
}

void AudioSystem::TakeOpenedDevice() {
  // Joining also makes opener unjoinable, so the result is taken only once.
  opener.join();
  if (!opened) {
    Log::Warning("No audio output ({}); sound is mixed silently", openError);
    return;
  }
  // The old device stops before the new one starts, so the two do not drive the mixer together.
  device->Stop();
  opened->Start(*mixer);
  device = std::move(opened);
}

void AudioSystem::FinishDeviceOpen() {
  if (opener.joinable()) TakeOpenedDevice();
}

AudioSystem::~AudioSystem() {
  phase.Reset();
  // Destroying a joinable std::thread would terminate the program, and the worker still uses this
  // object's members.
  if (opener.joinable()) opener.join();
  // Must come before the members go: the mixer is declared after the device, so it is destroyed
  // first.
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
  // Adding a listener again moves it to the back, where Listener() looks, without warning about
  // itself.
  RemoveListener(listener);
  if (!listeners.empty())
    Log::Warning("More than one audio listener is enabled; '{}' hears", listener.Name());
  listeners.push_back(&listener);
}
void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(listeners, &listener); }

}  // namespace engine
