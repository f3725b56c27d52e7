/*
 * Starts sounds only while the sound setting is on and both source and clip exist. Most overloads
 * then play on the given source. PlayClipAtPointEx makes the same checks but hands the clip to
 * PlayClipAtPoint, which builds a temporary object with its own source.
 */
#include "game/core/AudioSourceExtension.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/core/App.h"

namespace OVFramework::Framework::Audio {

namespace {
bool SoundOn() { return App::AudioEnabled(); }
}  // namespace

void AudioSourceExtension::PlayExt(engine::AudioSource* source) {
  if (!SoundOn() || !source || !source->Clip()) return;
  source->Play();
}

void AudioSourceExtension::PlayOneShotExt(engine::AudioSource* source, engine::AudioClip* clip) {
  if (!SoundOn() || !source || !clip) return;
  source->PlayOneShot(clip);
}

void AudioSourceExtension::PlayOneShotExt(engine::AudioSource* source, engine::AudioClip* clip,
                                          float volume) {
  if (!SoundOn() || !source || !clip) return;
  source->PlayOneShot(clip, volume);
}

void AudioSourceExtension::PlayClipAtPointEx(engine::AudioSource* source, engine::AudioClip* clip,
                                             const engine::Vector3& position) {
  if (!SoundOn() || !source || !clip) return;
  PlayClipAtPoint(clip, position);
}

void AudioSourceExtension::PlayOneShot(engine::AudioSource* source, const Utilities::AudioClipInfo& info) {
  // The cast selects the interface overload; without it this overload would call itself without
  // end.
  PlayOneShot(source, static_cast<const Utilities::IAudioClipInfo&>(info));
}

void AudioSourceExtension::PlayOneShot(engine::AudioSource* source, const Utilities::IAudioClipInfo& info) {
  if (!SoundOn() || !source || !info.Clip()) return;
  source->PlayOneShot(info.Clip(), info.Volume());
}

void AudioSourceExtension::PlayOneShot(engine::AudioSource* source,
                                       const std::vector<Utilities::AudioClipInfo>& clips, float pitch) {
  if (!SoundOn() || !source || clips.empty()) return;
  // The indexing relies on Range leaving out its upper bound: three clips give 0, 1 or 2.
  const auto& info =
      clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
  // A picked entry without a clip ends the call: no other entry is drawn and the pitch stays as it
  // was.
  if (!info.Clip()) return;
  source->PlayOneShot(info.Clip(), info.Volume());
  // Nothing here restores the former pitch, so it stays set on the source after this call.
  source->SetPitch(pitch);
}

void AudioSourceExtension::PlayClipAtPoint(engine::AudioClip* clip, const engine::Vector3& position,
                                           float volume) {
  if (!clip) return;
  engine::GameObject* object = engine::GameObject::Create("One shot audio");
  if (!object) return;
  object->transform().SetPosition(position);
  auto* source = object->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetSpatialBlend(1);
  source->SetClip(clip);
  source->SetVolume(volume);
  source->Play();
  // The clip's length is the delay, so the object outlasts this call; callers get no handle to
  // stop the sound earlier.
  engine::Destroy(object, clip->Length());
}

}  // namespace OVFramework::Framework::Audio
