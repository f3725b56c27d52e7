/*
 * Plays looping music on two sources: a new clip is scheduled on the one that is not current,
 * while whatever is playing is stopped or faded out. The static calls act on the registered
 * instance and do nothing, or return a default, without one. CorePlay runs CoreStop before it
 * starts its own fade, because CoreStop ends all routines of this object. Volume changes over time
 * go through StartFade to the Fade routine, which uses two flags per source to hand over from one
 * fade to the next.
 */
#include "game/core/Music.h"

#include <cmath>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Mathf.h"
#include "engine/scene/GameObject.h"
#include "game/core/IAudioClipInfo.h"

namespace OVFramework::Framework::Audio {

namespace {
double DspNow() { return engine::AudioSettings::DspTime(); }
}  // namespace

void Music::Awake() {
  AutoCreateManager<Music>::Awake();
  for (auto& slot : _sources) {
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    // Effect and listener bypasses and priority have no counterpart in our mixer: music is 2D and
    // never culled.
    source->SetPlayOnAwake(false);
    source->SetVolume(1);
    source->SetLoop(true);
    source->SetSpatialBlend(0);
    slot = source;
  }
  _mute = false;
  for (auto& slot : _sources)
    if (auto* source = slot.get()) source->SetMute(false);
}

engine::AudioSource* Music::Source(int index) const {
  if (index < 0 || index >= NumSources) return nullptr;
  return _sources[static_cast<std::size_t>(index)].get();
}

bool Music::Mute() {
  Music* music = Instance();
  return music && music->_mute;
}

void Music::SetMute(bool value) {
  Music* music = Instance();
  if (!music) return;
  music->_mute = value;
  for (auto& slot : music->_sources)
    if (auto* source = slot.get()) source->SetMute(value);
}

bool Music::Pause() {
  Music* music = Instance();
  return music && music->_pause;
}

void Music::SetPause(bool value) {
  Music* music = Instance();
  if (!music) return;
  music->_pause = value;
  auto* source = music->Source(music->_currentSource);
  if (!source) return;
  if (value)
    source->Pause();
  else
    source->UnPause();
}

void Music::UnPause() {
  Music* music = Instance();
  if (!music) return;
  for (auto& slot : music->_sources)
    if (auto* source = slot.get()) source->UnPause();
}

float Music::Volume() {
  Music* music = Instance();
  return music ? music->_volume : 1.0f;
}

void Music::Play(engine::AudioClip* clip) { Play(clip, 1, 1, 0); }
// The overloads with a volume but no delay raise it by the gain: Play(clip, 0.5) reaches CorePlay
// as 0.65, with a one-second fade.
void Music::Play(engine::AudioClip* clip, float volume) { Play(clip, volume * _volumeAdjust, 1, 0); }
void Music::Play(engine::AudioClip* clip, float volume, float fade) {
  Play(clip, volume * _volumeAdjust, fade, 0);
}
void Music::Play(engine::AudioClip* clip, float volume, float fade, float delay) {
  if (Music* music = Instance()) music->CorePlay(clip, volume, fade, delay);
}
// The info forms go through the volume overloads, so their gain is 1.3 twice, except the last.
void Music::Play(const Utilities::IAudioClipInfo& info) { Play(info.Clip(), info.Volume() * _volumeAdjust); }
// An info volume of 0.5 arrives in CorePlay as 0.5 × 1.3 × 1.3 = 0.845 from here, but as 0.65 from
// the overload with a delay.
void Music::Play(const Utilities::IAudioClipInfo& info, float fade) {
  Play(info.Clip(), info.Volume() * _volumeAdjust, fade);
}
void Music::Play(const Utilities::IAudioClipInfo& info, float fade, float delay) {
  Play(info.Clip(), info.Volume() * _volumeAdjust, fade, delay);
}

void Music::Stop(float fade) { Stop(fade, 0); }
void Music::Stop(float fade, float delay) {
  if (Music* music = Instance()) music->CoreStop(fade, delay);
}

void Music::FadeVolume(float volume, float duration) {
  Music* music = Instance();
  if (!music) return;
  float target = engine::Mathf::Clamp01(volume);
  // Both sources get the fade, so one that is still fading out from an earlier Play is redirected
  // to the new target too.
  for (int i = 0; i < NumSources; ++i) music->StartFade(i, target, duration, 0, false);
}

void Music::CorePlay(engine::AudioClip* clip, float volume, float fade, float delay) {
  // A delay of 0 becomes 0.25 s, which puts the scheduled start ahead of the audio clock.
  delay = std::max(delay, static_cast<float>(MinDelay));
  int next = (_currentSource + 1) % NumSources;
  engine::AudioSource* source = Source(next);
  if (!source) return;
  source->SetVolume(0);
  // Stopped before CoreStop runs, so CoreStop skips this source and fades out only the other one.
  source->Stop();
  CoreStop(fade, delay);
  source->SetClip(clip);
  source->PlayScheduled(DspNow() + delay);
  // The fade-in waits for the same delay as the scheduled start and the other source's fade-out,
  // so the two fades overlap.
  if (fade > 0)
    StartFade(next, volume, fade, delay, false);
  else
    source->SetVolume(_volume * volume);
  _currentSource = next;
}

void Music::CoreStop(float fade, float delay) {
  StopAllRoutines();
  // The routines just stopped can no longer reset their own flags. A flag left set would make the
  // next Fade on that source wait for a handover that no routine would complete.
  _runningFade.clear();
  _cancelingFade.clear();
  for (int i = 0; i < NumSources; ++i) {
    engine::AudioSource* source = Source(i);
    if (!source || !source->IsPlaying()) continue;
    if (std::fabs(fade) < 0.001f) {
      source->Stop();
      source->SetClip(nullptr);
    } else {
      StartFade(i, 0, fade, delay, true);
      // Ends the sound on the audio clock at the moment the fade should reach zero, even if the
      // frame that finishes the fade comes late.
      source->SetScheduledEndTime(DspNow() + delay + fade);
    }
  }
}

void Music::StartFade(int source, float target, float duration, float delay, bool stopAtEnd) {
  StartRoutine(Fade(source, target, duration, delay, stopAtEnd));
}

engine::Routine Music::Fade(int index, float target, float duration, float delay, bool stopAtEnd) {
  // Asks the running fade to give way, then waits a frame at a time until that fade has cleared
  // the canceling flag. Without the wait both routines would write the volume of the same source.
  if (_runningFade[index]) {
    _runningFade[index] = false;
    _cancelingFade[index] = true;
  }
  while (_cancelingFade[index]) co_await engine::Wait::NextFrame();
  _runningFade[index] = true;
  if (delay > 0) {
    double waitStart = DspNow();
    while (DspNow() - waitStart < delay) co_await engine::Wait::NextFrame();
  }
  engine::AudioSource* source = Source(index);
  if (!source) co_return;
  double start = DspNow();
  // Read after the handover and the delay, so the fade starts from the volume the source has by
  // then.
  float startVolume = source->Volume();
  double elapsed = 0;
  // A duration of 0 skips the loop, which also avoids the division by zero, and the target is set
  // at once below.
  while (_runningFade[index] && (elapsed = DspNow() - start) < duration) {
    float t = static_cast<float>(elapsed / duration);
    source->SetVolume(engine::Mathf::Lerp(startVolume, target, t) * _volume);
    co_await engine::Wait::NextFrame();
  }
  _runningFade[index] = false;
  if (_cancelingFade[index]) {
    // Taken over by a newer fade: the volume stays where this one left it.
    _cancelingFade[index] = false;
    co_return;
  }
  source->SetVolume(_volume * target);
  // A target below 0.001 stops the source and drops its clip whatever stopAtEnd says, so
  // FadeVolume to 0 does this as well.
  if (stopAtEnd || std::fabs(target) < 0.001f) {
    source->Stop();
    source->SetClip(nullptr);
  }
}

void Music::ResetRunState() { AutoCreateManager<Music>::ResetRunState(); }

}  // namespace OVFramework::Framework::Audio
