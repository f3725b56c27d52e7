/*
 * Compares the RC4 routine with known ciphertexts and checks its key limits. Apply changes the
 * buffer in place and returns false, leaving the data alone, when the key length is out of range.
 * Byte and string keys must give the same result.
 */
#include "engine/platform/Rc4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/engine/platform/Bytes.h"

namespace engine {
namespace {

using test::FromHex;
using test::FromText;
using test::ToHex;

TEST(Rc4, MatchesPublishedVectors) {
  struct Case {
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> plain;
    std::string cipherHex;
  };
  const std::vector<Case> cases = {
      {FromText("Key"), FromText("Plaintext"), "bbf316e8d940af0ad3"},
      {FromText("Wiki"), FromText("pedia"), "1021bf0420"},
      {FromText("Secret"), FromText("Attack at dawn"), "4543cb48deea40ac797757fb1333"},
      // RFC 6229, 40-bit key, keystream bytes 0-31 (zero plaintext shows the keystream itself).
      {FromHex("0102030405"), std::vector<std::uint8_t>(32, 0),
       "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919"},
  };
  // RC4 XORs the data with a keystream derived from the key alone. Each call has to start that
  // stream afresh, or the second Apply would not restore the plaintext.
  for (const Case& c : cases) {
    std::vector<std::uint8_t> data = c.plain;
    ASSERT_TRUE(Rc4::Apply(c.key, data));
    EXPECT_EQ(ToHex(data), c.cipherHex);
    // The same call decrypts.
    ASSERT_TRUE(Rc4::Apply(c.key, data));
    EXPECT_EQ(data, c.plain);
  }
}

TEST(Rc4, StringKeyIsTakenByteForByte) {
  std::vector<std::uint8_t> data = FromText("Plaintext");
  ASSERT_TRUE(Rc4::Apply(std::string_view("Key"), data));
  EXPECT_EQ(ToHex(data), "bbf316e8d940af0ad3");
}

TEST(Rc4, KeyLengthIsBoundedAndBadKeysLeaveDataAlone) {
  Log::SetConsole(false);
  LogCapture log;
  std::vector<std::uint8_t> data = FromText("unchanged");
  const std::vector<std::uint8_t> original = data;

  EXPECT_FALSE(Rc4::Apply(std::vector<std::uint8_t>{}, data));
  // Key lengths from 1 to 256 bytes are accepted, so 0 and 257 sit just outside the range and 256
  // below is the longest allowed.
  EXPECT_FALSE(Rc4::Apply(std::vector<std::uint8_t>(257, 1), data));
  EXPECT_EQ(data, original);
  EXPECT_EQ(log.Count("RC4 key must be"), 2);

  EXPECT_TRUE(Rc4::Apply(std::vector<std::uint8_t>(256, 1), data));
  EXPECT_NE(data, original);
  std::vector<std::uint8_t> empty;
  // Empty data is no error: with a valid key there is simply nothing to change.
  EXPECT_TRUE(Rc4::Apply(std::string_view("Key"), empty));
  Log::SetConsole(true);
}

}  // namespace
}  // namespace engine
