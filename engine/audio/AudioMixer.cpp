/*
 * Resamples, pans and sums a fixed pool of voices into stereo blocks. Callers hold handles, and
 * every operation on a voice looks its handle up under the mutex, so one whose voice has ended
 * does nothing. Mix and Advance share MixVoice, which handles timing, looping and the end of
 * playback. The sample clock is moved on after each block, outside the pause check, so it runs
 * even while all voices are held.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioMixer::AudioMixer(int rate) : sampleRate(std::max(1, rate)) {}

// The caller must hold the mutex. The generation tells a slot's present voice from an earlier one,
// so an old handle cannot affect a sound that has since reused the slot.
AudioMixer::Voice* AudioMixer::Find(VoiceHandle h) {
  if (h.index < 0 || h.index >= kMaxVoices) return nullptr;
  Voice& v = voices[static_cast<size_t>(h.index)];
  return v.active && v.generation == h.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceHandle h) const {
  return const_cast<AudioMixer*>(this)->Find(h);
}

VoiceHandle AudioMixer::Start(const VoiceParams& params) {
  // An empty clip is refused here, which matters later: wrapping a position by a length of zero
  // would not give a number.
  if (!params.clip || params.clip->Samples() == 0) return {};
  std::lock_guard lock(mutex);
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& v = voices[static_cast<size_t>(i)];
    if (v.active) continue;
    v.p = params;
    v.p.pitch = std::clamp(params.pitch, 0.0f, 3.0f);
    v.active = true;
    v.paused = false;
    v.started = false;
    // A position equal to the length is allowed: a looping voice wraps to the beginning, while any
    // other ends at once.
    v.position = std::clamp(params.position, 0.0, static_cast<double>(params.clip->Samples()));
    // Current gains start at the target, so a new sound begins at its full level rather than
    // fading in.
    v.currentLeft = params.gainLeft;
    v.currentRight = params.gainRight;
    // Raised for each new voice, which makes handles from the slot's previous use stale.
    ++v.generation;
    return {i, v.generation};
  }
  return {};
}

void AudioMixer::Stop(VoiceHandle h) {
  std::lock_guard lock(mutex);
  if (Voice* v = Find(h)) v->active = false;
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex);
  for (auto& v : voices) v.active = false;
}

void AudioMixer::SetPaused(VoiceHandle h, bool paused) {
  std::lock_guard lock(mutex);
  if (Voice* v = Find(h)) v->paused = paused;
}

void AudioMixer::SetGains(VoiceHandle h, float left, float right) {
  std::lock_guard lock(mutex);
  if (Voice* v = Find(h)) {
    v->p.gainLeft = left;
    v->p.gainRight = right;
  }
}

void AudioMixer::SetPitch(VoiceHandle h, float pitch) {
  std::lock_guard lock(mutex);
  if (Voice* v = Find(h)) v->p.pitch = std::clamp(pitch, 0.0f, 3.0f);
}

void AudioMixer::SetLoop(VoiceHandle h, bool loop) {
  std::lock_guard lock(mutex);
  if (Voice* v = Find(h)) v->p.loop = loop;
}

// A time already passed ends the voice in the next block that processes it, with no further
// samples. A paused voice is not processed, so it stays active until resumed.
void AudioMixer::SetEnd(VoiceHandle h, int64_t endSample) {
  std::lock_guard lock(mutex);
  if (Voice* v = Find(h)) v->p.end = endSample;
}

void AudioMixer::SetPosition(VoiceHandle h, double frame) {
  std::lock_guard lock(mutex);
  if (Voice* v = Find(h)) v->position = std::clamp(frame, 0.0, static_cast<double>(v->p.clip->Samples()));
}

bool AudioMixer::IsActive(VoiceHandle h) const {
  std::lock_guard lock(mutex);
  return Find(h) != nullptr;
}

double AudioMixer::Position(VoiceHandle h) const {
  std::lock_guard lock(mutex);
  const Voice* v = Find(h);
  return v ? v->position : 0.0;
}

int AudioMixer::ActiveVoices() const {
  std::lock_guard lock(mutex);
  return static_cast<int>(
      std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::Mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(std::max(0, frames)));
  if (frames <= 0) return;
  // Relaxed is enough here because the clock is written only by the mixing calls themselves. The
  // release store at the end pairs with the acquire in SamplesMixed.
  const int64_t blockStart = mixed.load(std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex);
    if (!pausedAll.load(std::memory_order_relaxed)) {
      const float gain = master.load(std::memory_order_relaxed);
      for (auto& v : voices)
        if (v.active && !v.paused) MixVoice(v, out, frames, blockStart, gain);
    }
  }
  mixed.store(blockStart + frames, std::memory_order_release);
}

void AudioMixer::Advance(int frames) {
  if (frames <= 0) return;
  const int64_t blockStart = mixed.load(std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex);
    if (!pausedAll.load(std::memory_order_relaxed))
      for (auto& v : voices)
        if (v.active && !v.paused) MixVoice(v, nullptr, frames, blockStart, 0);
  }
  mixed.store(blockStart + frames, std::memory_order_release);
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames, int64_t blockStart, float masterGain) {
  const int64_t blockEnd = blockStart + frames;
  if (!v.started) {
    // A start time already missed, perhaps because the voice was paused, becomes the start of this
    // block; the clip still plays from its chosen position.
    if (v.p.start == VoiceParams::kNow || v.p.start < blockStart) v.p.start = blockStart;
    if (v.p.start >= blockEnd) return;
    v.started = true;
  }
  // Turns absolute times into indices within the block. With a block starting at 1000, a start of
  // 1200 and an end of 1300, frames 200 to 299 are written.
  int first = static_cast<int>(std::max<int64_t>(0, v.p.start - blockStart));
  int last = static_cast<int>(std::clamp<int64_t>(v.p.end - blockStart, 0, frames));
  const AudioClip& clip = *v.p.clip;
  const float* data = clip.Data();
  const int channels = clip.Channels();
  const int length = clip.Samples();
  // Clip frames per output frame: pitch 1.5 with a 24000 Hz clip at 48000 Hz output gives 0.75.
  // Pitch 0 holds the position.
  const double step = static_cast<double>(v.p.pitch) * clip.Frequency() / sampleRate;
  // Gains move linearly from where they were to the new target across the block.
  const float startLeft = v.currentLeft, startRight = v.currentRight;
  const float dl = (v.p.gainLeft - startLeft) / static_cast<float>(frames);
  const float dr = (v.p.gainRight - startRight) / static_cast<float>(frames);
  bool ended = false;
  for (int i = first; i < last; ++i) {
    // Checked before reading too, since Start or SetPosition may have placed the voice exactly at
    // the end.
    if (v.position >= length) {
      if (!v.p.loop) {
        ended = true;
        break;
      }
      v.position = std::fmod(v.position, static_cast<double>(length));
    }
    if (out) {
      int index = static_cast<int>(v.position);
      float frac = static_cast<float>(v.position - index);
      int next = index + 1;
      // The last frame has no successor: a loop interpolates towards the first frame to avoid a
      // jump, a single play repeats the last one.
      if (next >= length) next = v.p.loop ? 0 : index;
      const float* a = data + static_cast<size_t>(index) * channels;
      const float* b = data + static_cast<size_t>(next) * channels;
      float left = a[0] + (b[0] - a[0]) * frac;
      // A mono clip feeds the same sample to both sides, so only the gains place it.
      float right = channels == 2 ? a[1] + (b[1] - a[1]) * frac : left;
      // Counting from i + 1 makes the last frame of the block land on the target gain, where the
      // next block begins.
      float gl = (startLeft + dl * static_cast<float>(i + 1)) * masterGain;
      float gr = (startRight + dr * static_cast<float>(i + 1)) * masterGain;
      out[2 * i] += left * gl;
      out[2 * i + 1] += right * gr;
    }
    // Stepped one sample at a time even unheard: the position comes out exactly as when mixed.
    v.position += step;
    // Tested again after the step so that a finished voice frees its slot in this block, not the
    // next.
    if (v.position >= length) {
      if (!v.p.loop) {
        ended = true;
        break;
      }
      // The remainder keeps the fraction, so 100.5 in a 100-frame clip becomes 0.5 and the loop
      // stays in time. It also copes with a step longer than the clip.
      v.position = std::fmod(v.position, static_cast<double>(length));
    }
  }
  v.currentLeft = v.p.gainLeft;
  v.currentRight = v.p.gainRight;
  // An end exactly on the block boundary counts as reached, because no later frame may play.
  if (ended || v.p.end <= blockEnd) {
    v.active = false;
    v.position = 0;
  }
}

}  // namespace engine
