#pragma once
// Where mixed sound goes. The null device has no clock of its own: it mixes as far as the world's
// unscaled time once a frame, so the DSP clock follows the frames exactly (headless runs, tests).
// The SDL device mixes in SDL's audio callback thread, whose pace drives the DSP clock.
#include <SDL2/SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Time.h"

namespace engine {

class AudioMixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int SampleRate() const = 0;
  // Starts feeding `mixer`, which must outlive Stop().
  virtual void Start(AudioMixer& mixer) = 0;
  virtual void Stop() = 0;
  // Once a frame on the main thread, with the frame's unscaled delta.
  virtual void Advance(Ticks /*unscaledDelta*/) {}
  virtual bool Realtime() const = 0;
};

class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(int sampleRate = 48000) : rate(sampleRate) {}
  int SampleRate() const override { return rate; }
  void Start(AudioMixer& m) override { mixer = &m; }
  void Stop() override { mixer = nullptr; }
  // Mixes up to round-down(elapsed · rate), elapsed being the sum of the deltas, so no sample is
  // lost or doubled however the frames fall.
  void Advance(Ticks unscaledDelta) override;
  bool Realtime() const override { return false; }

  // Mixes `frames` more at once.
  void Render(int64_t frames);
  // When on, every mixed frame is kept (interleaved stereo) for inspection.
  void SetCapture(bool on) { capture = on; }
  const std::vector<float>& Captured() const { return captured; }
  void ClearCapture() { captured.clear(); }

 private:
  int rate;
  AudioMixer* mixer = nullptr;
  Ticks elapsed = 0;
  int64_t renderedTo = 0;
  bool capture = false;
  std::vector<float> buffer;
  std::vector<float> captured;
};

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;
  // Opens the default output for stereo float; false, with `error` set, when there is none.
  // With `allowRateChange` false SDL converts from `desiredRate` instead of picking its own.
  bool Open(int desiredRate, int bufferFrames, std::string& error, bool allowRateChange = true);
  int SampleRate() const override { return rate; }
  void Start(AudioMixer& m) override;
  void Stop() override;
  bool Realtime() const override { return true; }

 private:
  static void Callback(void* self, Uint8* stream, int length);
  SDL_AudioDeviceID device = 0;
  int rate = 48000;
  std::atomic<AudioMixer*> mixer{nullptr};
  bool subsystem = false;
};

}  // namespace engine
