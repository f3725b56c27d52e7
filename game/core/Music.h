#pragma once
// The music player: one looping clip at a time on two alternating sources, started on the audio clock
// at least MinDelay ahead and cross-faded. Fades advance once a frame on the audio clock; at most one
// fade runs per source, and a new one takes over from the volume the old one reached.
#include <array>
#include <map>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/core/AutoCreateManager.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace OVFramework::Utilities {
class IAudioClipInfo;
}

namespace OVFramework::Framework::Audio {

class Music : public Core::AutoCreateManager<Music> {
 public:
  static constexpr int NumSources = 2;
  static constexpr double MinDelay = 0.25;  // seconds on the audio clock

  void Awake() override;

  static bool Mute();
  static void SetMute(bool value);
  // Pauses or resumes the current source only.
  static bool Pause();
  static void SetPause(bool value);
  static void UnPause();
  static float Volume();

  static void Play(engine::AudioClip* clip);
  static void Play(engine::AudioClip* clip, float volume);
  static void Play(engine::AudioClip* clip, float volume, float fade);
  static void Play(engine::AudioClip* clip, float volume, float fade, float delay);
  static void Play(const Utilities::IAudioClipInfo& info);
  static void Play(const Utilities::IAudioClipInfo& info, float fade);
  static void Play(const Utilities::IAudioClipInfo& info, float fade, float delay);
  static void Stop(float fade);
  static void Stop(float fade, float delay);
  // Every source to the volume (0..1) over the duration, without stopping at the end.
  static void FadeVolume(float volume, float duration);

  // The two sources (tests and the debug overlay).
  engine::AudioSource* Source(int index) const;
  int CurrentSource() const { return _currentSource; }

  static void ResetRunState();

 private:
  static constexpr float _volumeAdjust = 1.3f;

  void CorePlay(engine::AudioClip* clip, float volume, float fade, float delay);
  void CoreStop(float fade, float delay);
  void StartFade(int source, float target, float duration, float delay, bool stopAtEnd);
  engine::Routine Fade(int source, float target, float duration, float delay, bool stopAtEnd);

  float _volume = 1;
  std::array<engine::Ref<engine::AudioSource>, NumSources> _sources;
  int _currentSource = 0;
  std::map<int, bool> _runningFade;
  std::map<int, bool> _cancelingFade;
  bool _mute = false;
  bool _pause = false;
};

}  // namespace OVFramework::Framework::Audio
