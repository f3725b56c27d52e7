#pragma once
// The tileable surface textures the game ships, built from periodic noise so the edges meet.
// Pixels come from integer hashing only, so every machine writes the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace vardosk::textures {

struct Image {
  int size = 0;              // square, pixels
  std::vector<uint8_t> rgb;  // size * size * 3, rows top to bottom
};

const std::vector<std::string>& TextureNames();
// Throws std::invalid_argument for an unknown name.
Image BuildTexture(const std::string& name);
std::string EncodePng(const Image& image);
// Writes every texture as <folder>/<Name>.png; returns how many files changed.
int WriteAllTextures(const std::string& folder);

}  // namespace vardosk::textures
