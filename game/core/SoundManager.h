#pragma once
// The interface sounds and any one-shot effect, through pooled copies of one audio source, and the
// menu music. Placed in the first scene; every one-shot honours the sound setting (App.AudioEnabled).
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"
#include "game/core/AudioClipInfo.h"
#include "game/core/Manager.h"

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

namespace OVFramework::Framework::Audio {

class SoundManager : public Core::Manager<SoundManager> {
 public:
  void Start() override;

  void Play(const Utilities::AudioClipInfo& info);
  void _PlayClickClip() { Play(_clickClip); }
  void PlayDialogOpen() { Play(_popupShowClip); }
  void PlayDialogClose() { Play(_popupCloseClip); }

  // Each does nothing when no SoundManager exists.
  static void PlayClip(const Utilities::AudioClipInfo& info);
  static void Play(engine::AudioClip* clip, float volume);
  static void PlayClickClip();
  static void PlayDialogOpenClip();
  static void PlayDialogCloseClip();
  static void PlayClipAt(const Utilities::AudioClipInfo& info, const engine::Vector3& position);
  static void PlayClipAt(engine::AudioClip* clip, const engine::Vector3& position, float volume);

  // The menu music when the application is in the menus.
  static void PlayMusic();
  // Restarts the menu music from its beginning.
  static void PlayMenuMusic();
  static void StopMusic();
  static void StopMusicImmediately();

  // The template copied for each one-shot, made on first use.
  engine::GameObject* SoundSource();

  template <class V>
  void Fields(V& v) {
    v("_musicClip", _musicClip);
    v("_clickClip", _clickClip);
    v("_popupShowClip", _popupShowClip);
    v("_popupCloseClip", _popupCloseClip);
  }

 private:
  void PlayOneShot(engine::AudioClip* clip, float volume);

  Utilities::AudioClipInfo _musicClip;
  Utilities::AudioClipInfo _clickClip;
  Utilities::AudioClipInfo _popupShowClip;
  Utilities::AudioClipInfo _popupCloseClip;
  engine::Ref<engine::GameObject> _soundSource;
  Utilities::AudioClipInfo _currentAudio;
};

}  // namespace OVFramework::Framework::Audio
