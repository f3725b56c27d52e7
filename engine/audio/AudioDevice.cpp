/*
 * Drives the mixer either from frame time or from SDL's callback. The null device turns
 * accumulated time into a number of frames still owed and renders them on the calling thread. The
 * SDL device shares an atomic mixer pointer with its callback, which outputs silence while the
 * pointer is null.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioMixer.h"

namespace engine {

void NullAudioDevice::Advance(Ticks unscaledDelta) {
  elapsed += std::max<Ticks>(0, unscaledDelta);
  // Worked out from the total, so fractions carry over: deltas worth 333.5 frames each render 333
  // frames, then 334.
  int64_t target = elapsed * rate / kTicksPerSecond;
  if (target > renderedTo) Render(target - renderedTo);
}

void NullAudioDevice::Render(int64_t frames) {
  if (frames <= 0) return;
  renderedTo += frames;
  // Frames rendered directly also count as elapsed time, otherwise later calls to Advance would
  // produce nothing until time caught up. Rounding up matters: at 1000 ticks per second and a rate
  // of 3, one frame needs 334 ticks, since 333 would convert back to 0 frames.
  elapsed = std::max(elapsed, (renderedTo * kTicksPerSecond + rate - 1) / rate);
  if (!mixer) return;
  // Without a capture the samples go nowhere: the voices only move on.
  if (!capture) return mixer->Advance(static_cast<int>(frames));
  buffer.resize(static_cast<size_t>(frames) * 2);
  mixer->Mix(buffer.data(), static_cast<int>(frames));
  captured.insert(captured.end(), buffer.begin(), buffer.end());
}

// The callback must be detached before the device closes, and the subsystem is released only if
// this object started it.
SdlAudioDevice::~SdlAudioDevice() {
  Stop();
  if (device) SDL_CloseAudioDevice(device);
  if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open(int desiredRate, int bufferFrames, std::string& error, bool allowRateChange) {
  if (!subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    subsystem = true;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = desiredRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(std::clamp(bufferFrames, 64, 8192));
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowRateChange ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
  if (!device) {
    error = SDL_GetError();
    return false;
  }
  // SDL may have chosen another rate, and mixing has to use the one obtained.
  rate = have.freq;
  return true;
}

void SdlAudioDevice::Start(AudioMixer& m) {
  // Published before unpausing, so the first callback after that already finds the mixer.
  mixer.store(&m, std::memory_order_release);
  if (device) SDL_PauseAudioDevice(device, 0);
}

void SdlAudioDevice::Stop() {
  if (device) {
    SDL_PauseAudioDevice(device, 1);
    // The callback runs under SDL's device lock, so after this it is not inside the mixer.
    SDL_LockAudioDevice(device);
    mixer.store(nullptr, std::memory_order_release);
    SDL_UnlockAudioDevice(device);
  }
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int length) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  AudioMixer* m = d->mixer.load(std::memory_order_acquire);
  // Length is in bytes and a stereo float frame takes 8, so 4096 bytes make 512 frames.
  int frames = length / static_cast<int>(2 * sizeof(float));
  if (!m) {
    std::memset(stream, 0, static_cast<size_t>(length));
    return;
  }
  m->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
