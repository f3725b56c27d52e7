#pragma once

namespace engine {

// AudioSource and AudioListener by name, and the ".wav" and ".ogg" asset loaders.
void RegisterAudioTypes();

}  // namespace engine
