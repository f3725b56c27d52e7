/*
 * Pairs a clip pointer with a volume behind the IAudioClipInfo interface and hands both fields to
 * a visitor by name.
 */
#pragma once
// An editor-set clip and its volume (default 1).
#include "game/core/IAudioClipInfo.h"

namespace OVFramework::Utilities {

class AudioClipInfo : public IAudioClipInfo {
 public:
  AudioClipInfo() = default;
  AudioClipInfo(engine::AudioClip* clip, float volume) : _clip(clip), _volume(volume) {}

  engine::AudioClip* Clip() const override { return _clip; }
  float Volume() const override { return _volume; }

  template <class V>
  void Fields(V& v) {
    v("_clip", _clip);
    v("_volume", _volume);
  }

 private:
  // Stays null until set, so players test Clip() before using it.
  engine::AudioClip* _clip = nullptr;
  float _volume = 1;
};

}  // namespace OVFramework::Utilities
