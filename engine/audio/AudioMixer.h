#pragma once
// Mixes voices into interleaved stereo float and keeps the DSP clock: the count of output sample
// frames mixed so far. The main thread starts voices and changes their parameters; the device
// thread calls Mix. Both take one short mutex; Mix never allocates (voices live in a fixed pool).
// Start and end times are output sample indices, honoured to the sample within a block.
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>

namespace engine {

class AudioClip;

struct VoiceHandle {
  int32_t index = -1;
  uint32_t generation = 0;
  bool Valid() const { return index >= 0; }
};

struct VoiceParams {
  const AudioClip* clip = nullptr;
  float pitch = 1;  // playback rate, 0..3
  bool loop = false;
  float gainLeft = 1;  // the whole gain: volume, mute, distance and pan
  float gainRight = 1;
  static constexpr int64_t kNow = -1;
  int64_t start = kNow;  // output sample at which playback begins (kNow: the next one mixed)
  int64_t end = std::numeric_limits<int64_t>::max();  // output sample at which playback stops
  double position = 0;                                // starting frame in the clip
};

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 128;

  explicit AudioMixer(int sampleRate = 48000);

  int SampleRate() const { return sampleRate; }
  // Sample frames mixed so far; DspTime is this over the rate.
  int64_t SamplesMixed() const { return mixed.load(std::memory_order_acquire); }
  double DspTime() const { return static_cast<double>(SamplesMixed()) / sampleRate; }

  // Adds `frames` stereo frames (2·frames floats) of every playing voice to `out` after clearing it.
  void Mix(float* out, int frames);
  // Moves every voice on by `frames` exactly as Mix would, without making the sound nobody hears.
  void Advance(int frames);

  // An invalid handle when the pool is full or there is no clip.
  VoiceHandle Start(const VoiceParams& params);
  void Stop(VoiceHandle voice);
  void SetPaused(VoiceHandle voice, bool paused);
  // Gains change over the next block, so moving sources do not click.
  void SetGains(VoiceHandle voice, float left, float right);
  void SetPitch(VoiceHandle voice, float pitch);
  void SetLoop(VoiceHandle voice, bool loop);
  void SetEnd(VoiceHandle voice, int64_t endSample);
  void SetPosition(VoiceHandle voice, double frame);

  // False once the voice ended (or its handle is stale).
  bool IsActive(VoiceHandle voice) const;
  // Playback position in clip frames; 0 for an ended voice.
  double Position(VoiceHandle voice) const;
  int ActiveVoices() const;

  // Listener-wide volume and pause: while paused voices hold their place and output is silent.
  void SetMasterVolume(float volume) { master.store(volume, std::memory_order_relaxed); }
  float MasterVolume() const { return master.load(std::memory_order_relaxed); }
  void SetPausedAll(bool paused) { pausedAll.store(paused, std::memory_order_relaxed); }
  bool PausedAll() const { return pausedAll.load(std::memory_order_relaxed); }

  void StopAll();

 private:
  struct Voice {
    VoiceParams p;
    uint32_t generation = 0;
    bool active = false;
    bool paused = false;
    bool started = false;
    double position = 0;
    float currentLeft = 0;
    float currentRight = 0;
  };
  Voice* Find(VoiceHandle h);
  const Voice* Find(VoiceHandle h) const;
  // `out` null: the voice only moves on.
  void MixVoice(Voice& v, float* out, int frames, int64_t blockStart, float masterGain);

  const int sampleRate;
  mutable std::mutex mutex;
  std::array<Voice, kMaxVoices> voices{};
  std::atomic<int64_t> mixed{0};
  std::atomic<float> master{1.0f};
  std::atomic<bool> pausedAll{false};
};

}  // namespace engine
