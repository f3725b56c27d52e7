#pragma once
// One-shot helpers on an audio source that honour the sound setting (App.AudioEnabled): each does
// nothing while sound is off, or without a source or a clip.
#include <vector>

#include "engine/base/Vector3.h"
#include "game/core/AudioClipInfo.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace OVFramework::Framework::Audio {

class AudioSourceExtension {
 public:
  static void PlayExt(engine::AudioSource* source);
  static void PlayOneShotExt(engine::AudioSource* source, engine::AudioClip* clip);
  static void PlayOneShotExt(engine::AudioSource* source, engine::AudioClip* clip, float volume);
  // Plays at the world position from a temporary object; the source itself is not used.
  static void PlayClipAtPointEx(engine::AudioSource* source, engine::AudioClip* clip,
                                const engine::Vector3& position);
  static void PlayOneShot(engine::AudioSource* source, const Utilities::AudioClipInfo& info);
  static void PlayOneShot(engine::AudioSource* source, const Utilities::IAudioClipInfo& info);
  // One entry picked uniformly at random; the pitch is set after it started.
  static void PlayOneShot(engine::AudioSource* source, const std::vector<Utilities::AudioClipInfo>& clips,
                          float pitch);

  // A clip once at a world position, on a temporary 3D source removed when the clip has ended.
  // Ignores the sound setting; the callers above check it.
  static void PlayClipAtPoint(engine::AudioClip* clip, const engine::Vector3& position, float volume = 1);
};

}  // namespace OVFramework::Framework::Audio
