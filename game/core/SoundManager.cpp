/*
 * Plays one-shot effects by spawning pooled copies of a template object, and drives the menu music
 * through Music. The static calls look up the registered manager and pass on to the instance,
 * whose Play filters out missing clips, zero volume and disabled sound before a copy is spawned.
 * Positioned clips go through AudioSourceExtension and need no manager. The template is made in
 * Start or by the first effect, whichever comes first.
 */
#include "game/core/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "game/core/App.h"
#include "game/core/AudioSourceExtension.h"
#include "game/core/Music.h"
#include "game/core/PoolableAudioSource.h"

namespace OVFramework::Framework::Audio {

void SoundManager::Start() { SoundSource(); }

engine::GameObject* SoundManager::SoundSource() {
  // The handle reads as null once the template is destroyed, so the next call builds a new one.
  if (engine::GameObject* existing = _soundSource.get()) return existing;
  engine::GameObject* child = engine::GameObject::Create("Sound Source");
  if (!child) return nullptr;
  child->transform().SetParent(&transform(), false);
  auto* source = child->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  // PlayOneShot looks for this component on each copy; a template without it would give silent
  // copies.
  child->AddComponent<PoolableAudioSource>();
  _soundSource = child;
  return child;
}

void SoundManager::Play(const Utilities::AudioClipInfo& info) {
  if (!info.Clip() || info.Volume() <= 0 || !App::AudioEnabled()) return;
  PlayOneShot(info.Clip(), info.Volume());
}

// Doesn't test the clip, the volume or the sound setting: both Play overloads do so before calling
// it.
void SoundManager::PlayOneShot(engine::AudioClip* clip, float volume) {
  engine::GameObject* original = SoundSource();
  if (!original) return;
  engine::GameObject* copy = engine::PoolManager::Spawn(*original);
  if (!copy) return;
  if (auto* marker = copy->GetComponent<PoolableAudioSource>()) marker->PlayOneShot(clip, volume);
}

void SoundManager::PlayClip(const Utilities::AudioClipInfo& info) {
  if (SoundManager* manager = Instance()) manager->Play(info);
}

void SoundManager::Play(engine::AudioClip* clip, float volume) {
  SoundManager* manager = Instance();
  if (!manager || !clip || volume <= 0 || !App::AudioEnabled()) return;
  manager->PlayOneShot(clip, volume);
}

void SoundManager::PlayClickClip() {
  if (SoundManager* manager = Instance()) manager->Play(manager->_clickClip);
}

void SoundManager::PlayDialogOpenClip() {
  if (SoundManager* manager = Instance()) manager->Play(manager->_popupShowClip);
}

void SoundManager::PlayDialogCloseClip() {
  if (SoundManager* manager = Instance()) manager->Play(manager->_popupCloseClip);
}

void SoundManager::PlayClipAt(const Utilities::AudioClipInfo& info, const engine::Vector3& position) {
  if (info.Clip()) PlayClipAt(info.Clip(), position, info.Volume());
}

void SoundManager::PlayClipAt(engine::AudioClip* clip, const engine::Vector3& position, float volume) {
  if (!App::AudioEnabled() || !clip) return;
  AudioSourceExtension::PlayClipAtPoint(clip, position, volume);
}

void SoundManager::PlayMusic() {
  // The state is tested first, so outside the menus no scene search for a manager is made.
  if (App::State() == AppState::Menus && Instance()) PlayMenuMusic();
}

void SoundManager::PlayMenuMusic() {
  SoundManager* manager = Instance();
  if (!manager) return;
  // Stopped without a fade, so that Play below begins the clip afresh even if it was already
  // sounding.
  Music::Stop(0);
  manager->_currentAudio = manager->_musicClip;
  Music::Play(manager->_musicClip);
  Music::UnPause();
  // Fades to the volume set for the clip over 2 seconds, which also undoes an earlier fade to 0 by
  // StopMusic.
  Music::FadeVolume(manager->_currentAudio.Volume(), 2);
}

void SoundManager::StopMusic() { Music::FadeVolume(0, 2); }

void SoundManager::StopMusicImmediately() { Music::FadeVolume(0, 0.5f); }

}  // namespace OVFramework::Framework::Audio
