#pragma once
// A sound player on a game object. Play and the other commands take effect at the mixer at once;
// 3D gains follow the object and the listener once a frame (at the input phase). Times are on the
// DSP clock (AudioSettings::DspTime). Without an audio system the commands do nothing and
// IsPlaying stays false. Main thread only.
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRolloffMode.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class AudioClip;

struct StereoGain {
  float left = 1;
  float right = 1;
};

class AudioSource : public Behaviour {
 public:
  template <class V>
  void Fields(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("mute", mute);
    v("playOnAwake", playOnAwake);
    v("spatialBlend", spatialBlend);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v("rolloffMode", rolloffMode);
  }

  ~AudioSource() override;

  // A new clip is used from the next Play.
  AudioClip* Clip() const { return clip; }
  void SetClip(AudioClip* value) { clip = value; }
  float Volume() const { return volume; }
  void SetVolume(float value);  // 0..1
  // Playback rate, 0..3 (no reverse play); resampled linearly.
  float Pitch() const { return pitch; }
  void SetPitch(float value);
  bool Loop() const { return loop; }
  void SetLoop(bool value);
  // Muted sources go on playing, silently.
  bool Mute() const { return mute; }
  void SetMute(bool value);
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }
  // 0: 2D (both ears at full volume), 1: 3D (distance and pan); in between, a mix of the two.
  float SpatialBlend() const { return spatialBlend; }
  void SetSpatialBlend(float value);
  float MinDistance() const { return minDistance; }
  void SetMinDistance(float value);
  float MaxDistance() const { return maxDistance; }
  void SetMaxDistance(float value);
  AudioRolloffMode RolloffMode() const { return rolloffMode; }
  void SetRolloffMode(AudioRolloffMode value);

  // Starts the clip from Time() (0 unless set), restarting it if it plays.
  void Play();
  void PlayDelayed(float seconds);
  // Starts at DSP time `dspTime`: output sample round(dspTime · rate). A time already past starts
  // at once.
  void PlayScheduled(double dspTime);
  // The playing or scheduled clip stops at output sample round(dspTime · rate).
  void SetScheduledEndTime(double dspTime);
  // Stops the clip and this source's one-shots; Time() goes back to 0.
  void Stop();
  // Pauses and resumes the clip and the one-shots.
  void Pause();
  void UnPause();
  // Plays a clip once over whatever plays, with this source's settings; Stop ends it too.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
  // The clip plays or is scheduled, and is not paused (one-shots do not count).
  bool IsPlaying();
  // Playback position of the clip, in seconds and in sample frames.
  float Time();
  void SetTime(float seconds);
  int TimeSamples();
  void SetTimeSamples(int samples);

  // Gain of each ear for a source at `offset` from a listener whose right axis is `right`.
  StereoGain SpatialGains(const Vector3& offset, const Vector3& right) const;
  static float Attenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Pushes gains, pitch and loop to the mixer (the audio system calls it once a frame).
  void Sync();

 private:
  friend class AudioSystem;
  AudioMixer* Mixer();
  StereoGain CurrentGains(float scale);
  void StartVoice(int64_t startSample);
  void Refresh();

  AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

  struct OneShot {
    VoiceHandle voice;
    float scale;
  };
  VoiceHandle voice;
  const AudioClip* playingClip = nullptr;
  std::vector<OneShot> oneShots;
  bool paused = false;
  double startFrame = 0;
  uint64_t systemSerial = 0;  // the audio system the handles belong to
};

}  // namespace engine
