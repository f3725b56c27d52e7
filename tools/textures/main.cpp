// Writes the tileable textures into assets/Textures (or the folder given).
//   texture_generator [folder]

#include <cstdio>
#include <exception>
#include <string>

#include "tools/textures/Textures.h"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : std::string(VARDOSK_SOURCE_DIR) + "/assets/Textures";
  try {
    const int changed = vardosk::textures::WriteAllTextures(folder);
    std::printf("%zu textures, %d rewritten, in %s\n", vardosk::textures::TextureNames().size(), changed,
                folder.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
