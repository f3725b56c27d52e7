/*
 * Registers the audio components by name and one shared clip loader for both sound file
 * extensions.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/TypeRegistration.h"

namespace engine {

void RegisterAudioTypes() {
  RegisterType<AudioSource>("AudioSource");
  RegisterType<AudioListener>("AudioListener");
  // The explicit return type makes the lambda yield the Asset pointer that loaders return, not a
  // clip pointer.
  auto loader = [](const std::filesystem::path& file, AssetDatabase&,
                   std::string& error) -> std::unique_ptr<Asset> { return AudioClip::LoadFile(file, error); };
  AssetDatabase::RegisterLoader(".wav", loader);
  AssetDatabase::RegisterLoader(".ogg", loader);
}

}  // namespace engine
