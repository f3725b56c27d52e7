// Writes every shipped model into assets/Models (or the folder given), touching only files whose
// bytes change.
//   model_generator [folder]

#include <cstdio>
#include <exception>
#include <string>

#include "tools/models/Models.h"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : std::string(VARDOSK_SOURCE_DIR) + "/assets/Models";
  try {
    const int changed = vardosk::models::WriteAll(folder);
    std::printf("%zu models, %d rewritten, in %s\n", vardosk::models::AllModels().size(), changed,
                folder.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
