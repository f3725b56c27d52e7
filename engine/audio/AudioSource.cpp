/*
 * Plays clips as mixer voices: one main voice, plus one for each one-shot. The play calls meet in
 * StartVoice, which replaces the main voice using the current settings. Setters and the
 * once-a-frame Sync then push gains, pitch and loop to running voices. Methods reach the mixer
 * through Mixer(), which drops handles left from another audio system. State queries call Refresh
 * first, since a voice can end in the mixer without notice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Transform.h"

namespace engine {

AudioSource::~AudioSource() {
  if (auto* s = AudioSystem::Current()) s->RemoveSource(*this);
}

// Registers the source on first use and again under a new system. Serials start at 1, so the
// initial 0 matches no system.
AudioMixer* AudioSource::Mixer() {
  auto* s = AudioSystem::Current();
  if (!s) return nullptr;
  if (systemSerial != s->Serial()) {  // handles from an earlier system mean nothing here
    voice = {};
    oneShots.clear();
    paused = false;
    systemSerial = s->Serial();
    s->AddSource(*this);
  }
  return &s->Mixer();
}

void AudioSource::Awake() { Mixer(); }

// Plays on every enable, not just the first.
void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  // Stop goes first because its Mixer() call can register the source again.
  Stop();
  if (auto* s = AudioSystem::Current()) s->RemoveSource(*this);
}

// With min 1 and max 5, distance 2 gives 0.75 linear and 0.5 logarithmic; distance 10 gives 0 and
// 0.2.
float AudioSource::Attenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
  minDistance = std::max(minDistance, 0.0f);
  // Raising max to min lets the setters ignore their order. If the two are equal, the linear
  // branch returns before it could divide by zero.
  maxDistance = std::max(maxDistance, minDistance);
  if (distance <= minDistance) return 1;
  if (mode == AudioRolloffMode::Linear) {
    if (distance >= maxDistance) return 0;
    return 1 - (distance - minDistance) / (maxDistance - minDistance);
  }
  // Also keeps 0 / 0 out when both distances are 0.
  if (minDistance <= 0) return 0;
  return minDistance / std::min(distance, maxDistance);
}

StereoGain AudioSource::SpatialGains(const Vector3& offset, const Vector3& right) const {
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  if (blend == 0) return {1, 1};
  float distance = offset.Magnitude();
  float fade = Attenuation(rolloffMode, minDistance, maxDistance, distance);
  // -1 is hard left, 1 hard right. A source on top of the listener has no direction and is
  // centred.
  float pan =
      distance > 1e-5f ? std::clamp(Vector3::Dot(offset / distance, right.Normalized()), -1.0f, 1.0f) : 0.0f;
  // Constant power: the ears' squared gains add up to the fade², whatever the direction.
  float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
  // Pan 0 gives π/4, so each ear gets about 0.707 of the fade; pan 1 gives π/2, so the right ear
  // gets it all.
  return {(1 - blend) + blend * fade * std::cos(angle), (1 - blend) + blend * fade * std::sin(angle)};
}

StereoGain AudioSource::CurrentGains(float scale) {
  // Clamped here too: Fields exposes volume without the setter's clamp, and a scale may exceed 1.
  // Volume 0.25 at scale 2 gives 0.5.
  float v = mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f);
  StereoGain g{1, 1};
  if (spatialBlend > 0) {
    // With no active listener, distance and pan are measured from the world origin.
    Vector3 at = Vector3::zero, right = Vector3::right;
    if (auto* listener = AudioListener::Active()) {
      at = listener->transform().Position();
      right = listener->transform().Right();
    }
    g = SpatialGains(transform().Position() - at, right);
  }
  return {g.left * v, g.right * v};
}

void AudioSource::StartVoice(int64_t startSample) {
  AudioMixer* m = Mixer();
  if (!m || !clip) return;
  if (voice.Valid()) m->Stop(voice);
  VoiceParams p;
  p.clip = clip;
  p.pitch = pitch;
  p.loop = loop;
  auto g = CurrentGains(1);
  p.gainLeft = g.left;
  p.gainRight = g.right;
  p.start = startSample;
  // startFrame may have been set under a longer clip.
  p.position = std::min(startFrame, static_cast<double>(clip->Samples()));
  voice = m->Start(p);
  // SetClip can change clip while this voice plays; positions must still use the length and
  // frequency of the clip being heard.
  playingClip = voice.Valid() ? clip : nullptr;
  paused = false;
}

void AudioSource::Play() { StartVoice(VoiceParams::kNow); }

void AudioSource::PlayDelayed(float seconds) {
  AudioMixer* m = Mixer();
  if (!m) return;
  // At 48000 Hz, 0.5 s starts 24000 samples after those already mixed.
  StartVoice(m->SamplesMixed() +
             std::llround(std::max(0.0f, seconds) * static_cast<double>(m->SampleRate())));
}

void AudioSource::PlayScheduled(double dspTime) {
  AudioMixer* m = Mixer();
  if (!m) return;
  StartVoice(std::max<int64_t>(0, std::llround(dspTime * m->SampleRate())));
}

void AudioSource::SetScheduledEndTime(double dspTime) {
  AudioMixer* m = Mixer();
  if (m && voice.Valid()) m->SetEnd(voice, std::llround(dspTime * m->SampleRate()));
}

void AudioSource::Stop() {
  AudioMixer* m = Mixer();
  if (m) {
    if (voice.Valid()) m->Stop(voice);
    for (auto& o : oneShots) m->Stop(o.voice);
  }
  voice = {};
  playingClip = nullptr;
  oneShots.clear();
  paused = false;
  startFrame = 0;
}

void AudioSource::Pause() {
  AudioMixer* m = Mixer();
  if (!m) return;
  // Drops a finished clip first so it is not marked paused. If only one-shots play, paused stays
  // false.
  Refresh();
  if (voice.Valid()) m->SetPaused(voice, true);
  for (auto& o : oneShots) m->SetPaused(o.voice, true);
  paused = voice.Valid();
}

void AudioSource::UnPause() {
  AudioMixer* m = Mixer();
  if (!m) return;
  if (voice.Valid()) m->SetPaused(voice, false);
  for (auto& o : oneShots) m->SetPaused(o.voice, false);
  paused = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  AudioMixer* m = Mixer();
  if (!m || !oneShot) return;
  // Pruning here keeps the list short even when many one-shots start within one frame.
  std::erase_if(oneShots, [m](const OneShot& o) { return !m->IsActive(o.voice); });
  VoiceParams p;
  p.clip = oneShot;
  p.pitch = pitch;
  auto g = CurrentGains(volumeScale);
  p.gainLeft = g.left;
  p.gainRight = g.right;
  VoiceHandle h = m->Start(p);
  // The scale is kept so that Sync can recompute this voice's gains as the source moves.
  if (h.Valid()) oneShots.push_back({h, volumeScale});
}

// Once the mixer has finished the main voice, clears its state and rewinds, so the next Play
// starts from the beginning.
void AudioSource::Refresh() {
  AudioMixer* m = Mixer();
  if (m && voice.Valid() && !m->IsActive(voice)) {
    voice = {};
    playingClip = nullptr;
    paused = false;
    startFrame = 0;
  }
}

bool AudioSource::IsPlaying() {
  Refresh();
  return voice.Valid() && !paused;
}

float AudioSource::Time() {
  Refresh();
  AudioMixer* m = Mixer();
  const AudioClip* c = voice.Valid() ? playingClip : clip;
  if (!c) return 0;
  double frame = m && voice.Valid() ? m->Position(voice) : startFrame;
  return static_cast<float>(frame / c->Frequency());
}

void AudioSource::SetTime(float seconds) {
  const AudioClip* c = voice.Valid() ? playingClip : clip;
  if (!c) return;
  SetTimeSamples(
      static_cast<int>(std::llround(std::max(0.0f, seconds) * static_cast<double>(c->Frequency()))));
}

// Rounds down to a whole frame: 99.7 gives 99.
static int TimeSamplesOf(double frame) { return static_cast<int>(std::floor(frame)); }

int AudioSource::TimeSamples() {
  Refresh();
  AudioMixer* m = Mixer();
  return TimeSamplesOf(m && voice.Valid() ? m->Position(voice) : startFrame);
}

void AudioSource::SetTimeSamples(int samples) {
  Refresh();
  const AudioClip* c = voice.Valid() ? playingClip : clip;
  if (!c) return;
  double frame = std::clamp<double>(samples, 0, c->Samples());
  AudioMixer* m = Mixer();
  // An idle source has no voice to move, so the position waits in startFrame for the next
  // StartVoice.
  if (m && voice.Valid())
    m->SetPosition(voice, frame);
  else
    startFrame = frame;
}

void AudioSource::Sync() {
  AudioMixer* m = Mixer();
  if (!m) return;
  if (voice.Valid()) {
    auto g = CurrentGains(1);
    m->SetGains(voice, g.left, g.right);
    m->SetPitch(voice, pitch);
    m->SetLoop(voice, loop);
  }
  std::erase_if(oneShots, [m](const OneShot& o) { return !m->IsActive(o.voice); });
  for (auto& o : oneShots) {
    auto g = CurrentGains(o.scale);
    m->SetGains(o.voice, g.left, g.right);
    m->SetPitch(o.voice, pitch);
  }
}

// Like the setters below, stores the value and syncs at once, so running voices change without
// waiting for the next frame.
void AudioSource::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  Sync();
}
void AudioSource::SetPitch(float value) {
  pitch = std::clamp(value, 0.0f, 3.0f);
  Sync();
}
void AudioSource::SetLoop(bool value) {
  loop = value;
  Sync();
}
void AudioSource::SetMute(bool value) {
  mute = value;
  Sync();
}
void AudioSource::SetSpatialBlend(float value) {
  spatialBlend = std::clamp(value, 0.0f, 1.0f);
  Sync();
}
void AudioSource::SetMinDistance(float value) {
  minDistance = std::max(0.0f, value);
  Sync();
}
void AudioSource::SetMaxDistance(float value) {
  maxDistance = std::max(0.0f, value);
  Sync();
}
void AudioSource::SetRolloffMode(AudioRolloffMode value) {
  rolloffMode = value;
  Sync();
}

}  // namespace engine
