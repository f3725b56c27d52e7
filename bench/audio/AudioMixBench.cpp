// The mixer's cost: 32 voices (mono and stereo, looping, at assorted pitches and pans) mixed into
// one second of 48 kHz stereo in 512-frame device blocks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace {

std::unique_ptr<AudioClip> Tone(int channels, int rate, float hz) {
  const int frames = rate / 2;
  std::vector<float> d(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      d[static_cast<size_t>(i * channels + c)] =
          0.1f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
  return std::make_unique<AudioClip>("tone", std::move(d), channels, rate);
}

void BM_Mix32SourcesOneSecond(benchmark::State& state) {
  constexpr int kRate = 48000, kBlock = 512, kVoices = 32;
  std::vector<std::unique_ptr<AudioClip>> clips;
  clips.push_back(Tone(1, 22050, 220));
  clips.push_back(Tone(2, 44100, 330));
  clips.push_back(Tone(1, 48000, 440));
  AudioMixer mixer(kRate);
  for (int i = 0; i < kVoices; ++i) {
    VoiceParams p;
    p.clip = clips[static_cast<size_t>(i) % clips.size()].get();
    p.loop = true;
    p.pitch = 0.75f + 0.05f * static_cast<float>(i % 10);
    p.gainLeft = 0.02f * static_cast<float>(i % 7);
    p.gainRight = 0.02f * static_cast<float>(6 - i % 7);
    mixer.Start(p);
  }
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) mixer.Mix(out.data(), std::min(kBlock, kRate - done));
    benchmark::DoNotOptimize(out.data());
  }
  // Seconds of audio mixed per second of CPU: how much faster than real time.
  state.counters["realtime_x"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  state.SetItemsProcessed(state.iterations() * kRate * kVoices);
}
BENCHMARK(BM_Mix32SourcesOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
