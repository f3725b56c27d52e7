/*
 * Checks the CRC-32 of known texts, and that feeding a text in pieces or after a reset gives the
 * same value as computing it in one go.
 */
#include "engine/platform/Crc32.h"

#include <gtest/gtest.h>

#include <string_view>

namespace engine {
namespace {

TEST(Crc32, MatchesKnownValues) {
  struct Case {
    std::string_view text;
    std::uint32_t crc;
  };
  for (const Case& c : {Case{"", 0u}, Case{"a", 0xE8B7BE43u}, Case{"123456789", 0xCBF43926u},
                        Case{"The quick brown fox jumps over the lazy dog", 0x414FA339u}}) {
    EXPECT_EQ(Crc32::Of(c.text), c.crc) << c.text;
  }
}

TEST(Crc32, PiecesGiveTheSameValueAsTheWhole) {
  constexpr std::string_view kText = "123456789";
  // The first and last splits leave one side empty, so an empty piece is also tried at the very
  // start and end.
  for (std::size_t split = 0; split <= kText.size(); ++split) {
    Crc32 crc;
    crc.Update(kText.substr(0, split));
    crc.Update(std::string_view());  // an empty piece must not reset the running value
    crc.Update(kText.substr(split));
    EXPECT_EQ(crc.Value(), 0xCBF43926u) << "split at " << split;
  }
  Crc32 crc;
  crc.Update("junk");
  // Reset must drop all trace of the earlier bytes, or the value would be that of "junk123456789".
  crc.Reset();
  crc.Update("123456789");
  EXPECT_EQ(crc.Value(), 0xCBF43926u);
}

}  // namespace
}  // namespace engine
