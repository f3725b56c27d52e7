/*
 * Checks Base64 encoding and decoding against published vectors, by round trips and with input
 * that must be refused. Decoding is strict: it takes the standard alphabet with full padding and
 * no white space, so a given byte string has one accepted spelling.
 */
#include "engine/platform/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/engine/platform/Bytes.h"

namespace engine {
namespace {

TEST(Base64, MatchesRfc4648Vectors) {
  struct Case {
    std::string_view plain;
    std::string_view encoded;
  };
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Base64::Encode(c.plain), c.encoded);
    auto decoded = Base64::Decode(c.encoded);
    ASSERT_TRUE(decoded) << c.encoded;
    EXPECT_EQ(test::AsText(*decoded), c.plain);
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  // The last two alphabet characters only show up with high bits set.
  EXPECT_EQ(Base64::Encode(std::vector<std::uint8_t>{0xFB, 0xFF}), "+/8=");
  // Lengths run 0, 37, 74 and so on up to 222. As 37 leaves 1 when divided by 3, they pass through
  // all three padding cases.
  for (std::size_t n = 0; n <= all.size(); n += 37) {
    std::vector<std::uint8_t> bytes(all.begin(), all.begin() + n);
    auto decoded = Base64::Decode(Base64::Encode(bytes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bytes);
  }
}

TEST(Base64, RefusesAnythingEncodeWouldNotWrite) {
  Log::SetConsole(false);
  LogCapture log;
  using namespace std::string_view_literals;
  // The sv suffix keeps the full length of the entry with a zero byte inside. In "Zh==" the h is
  // 33, binary 100001, whose low four bits belong to no byte and are not zero; "Zg==" with g as 32
  // is the valid spelling.
  for (std::string_view bad :
       {"Zg"sv, "Zg="sv, "Zm9vY"sv, "Z==="sv, "===="sv, "Zg==Zg=="sv, "Zm=v"sv, "Zm9v\n"sv, " Zm9"sv,
        "Zm9v\r\nYmFy"sv, "Zm9-"sv, "Zm9_"sv, "Zm\0v"sv, "Zm9\xC3"sv,
        // Unused bits after the last byte must be zero.
        "Zh=="sv, "Zm9="sv}) {
    // Without clearing, the warning from an earlier entry would satisfy the check for this one.
    log.Clear();
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
    EXPECT_TRUE(log.Contains("Base64:", LogLevel::Warning)) << bad;
  }
  Log::SetConsole(true);
}

}  // namespace
}  // namespace engine
