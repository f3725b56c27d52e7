// The committed textures are what the generator builds, and they tile: the seam across each edge
// is no rougher than the texture's own neighbouring pixels.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tools/textures/Textures.h"

namespace {

namespace fs = std::filesystem;
using namespace vardosk::textures;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Mean absolute channel difference between pixels (x, y) and (x + dx, y + dy), wrapping.
double Step(const Image& im, int dx, int dy, bool onlySeam) {
  double sum = 0.0;
  int count = 0;
  const int n = im.size;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (onlySeam && !((dx && x == n - 1) || (dy && y == n - 1))) continue;
      const auto* a = &im.rgb[static_cast<size_t>((y * n + x) * 3)];
      const auto* b = &im.rgb[static_cast<size_t>((((y + dy) % n) * n + (x + dx) % n) * 3)];
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a[c]) - int(b[c]));
      count += 3;
    }
  }
  return sum / count;
}

TEST(Textures, CommittedFilesAreWhatTheGeneratorBuilds) {
  for (const auto& name : TextureNames()) {
    const std::string png = EncodePng(BuildTexture(name));
    EXPECT_TRUE(png == ReadFile(fs::path(VARDOSK_SOURCE_DIR) / "assets" / "Textures" / (name + ".png")))
        << name << ".png is stale: run texture_generator";
  }
}

TEST(Textures, EdgesMeetWhenTiled) {
  for (const auto& name : TextureNames()) {
    const Image im = BuildTexture(name);
    ASSERT_EQ(im.rgb.size(), static_cast<size_t>(im.size * im.size * 3)) << name;
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
      const double inside = Step(im, dx, dy, false);
      const double seam = Step(im, dx, dy, true);
      EXPECT_LE(seam, inside * 2.0 + 2.0) << name << (dx ? " left/right" : " top/bottom");
    }
  }
}

TEST(Textures, UnknownNameIsAnError) { EXPECT_THROW(BuildTexture("Marble"), std::invalid_argument); }

}  // namespace
