/*
 * Checks password-based key derivation and AES-256 in CBC mode against published vectors, by round
 * trips and with bad input. Derive turns a password and salt into the key and IV that Encrypt and
 * Decrypt take. These functions return a result that may be empty, so a test asserts that it is
 * there before reading it. The fixture captures the log throughout, and the failure tests count
 * messages to tell which check refused the input.
 */
#include "engine/platform/AesCbc.h"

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

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt).
const std::vector<std::uint8_t> kNistKey =
    FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::vector<std::uint8_t> kNistIv = FromHex("000102030405060708090a0b0c0d0e0f");
const std::vector<std::uint8_t> kNistPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
// Four blocks without padding, so it covers just the first 64 bytes of what Encrypt returns.
const std::string kNistCipherHex =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

class AesCbcTest : public ::testing::Test {
 protected:
  // The failure tests log on purpose; the messages still reach the capture but do not clutter the
  // test output.
  void SetUp() override { Log::SetConsole(false); }
  void TearDown() override { Log::SetConsole(true); }
  LogCapture log;
};

TEST_F(AesCbcTest, Pbkdf2MatchesRfc6070Vectors) {
  using namespace std::string_view_literals;
  struct Case {
    // Password and salt are views with an explicit length because one vector has a zero byte
    // inside each of them, where a plain C string would end.
    std::string_view password;
    std::string_view salt;
    int iterations;
    std::size_t length;
    std::string_view hex;
  };
  // The 16777216-iteration vector is left out: it takes seconds and tests nothing the others do not.
  for (const Case& c : {
           Case{"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
           Case{"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
           Case{"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
           Case{"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
                "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
           Case{"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
       }) {
    // SHA-1 gives 20 bytes at a time. The 25 byte case needs a second block cut to 5 bytes, and
    // the 16 byte case cuts the first, so both ways of ending off a block boundary are covered.
    auto key = Pbkdf2HmacSha1(c.password, FromText(c.salt), c.iterations, c.length);
    ASSERT_TRUE(key);
    EXPECT_EQ(ToHex(*key), c.hex) << c.password << " / " << c.iterations;
  }
}

TEST_F(AesCbcTest, Pbkdf2RefusesMeaninglessParameters) {
  EXPECT_FALSE(Pbkdf2HmacSha1("password", FromText("salt"), 0, 20));
  EXPECT_FALSE(Pbkdf2HmacSha1("password", FromText("salt"), -5, 20));
  EXPECT_FALSE(Pbkdf2HmacSha1("password", FromText("salt"), 1, 0));
  // The three refusals above log one message each: zero iterations, negative iterations and zero
  // length.
  EXPECT_EQ(log.Count("PBKDF2: invalid parameters"), 3);
  // Empty password and salt are legal inputs.
  EXPECT_TRUE(Pbkdf2HmacSha1("", {}, 1, 20));
}

TEST_F(AesCbcTest, DeriveSplitsTheFirst48BytesIntoKeyAndIv) {
  // PBKDF2-HMAC-SHA1("password", "salt", 1) continued to 48 bytes.
  const std::string stream =
      "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6e0f0eb94fe8fc46bdc637164"
      "ac2e7a8e3f9d2e83ace57e0d50e5e107";
  auto derived = AesCbc::Derive("password", FromText("salt"), 1);
  ASSERT_TRUE(derived);
  // Two hex digits make a byte, so the first 64 digits are the 32 byte key and the remaining 32
  // digits the 16 byte IV.
  EXPECT_EQ(ToHex(derived->key), stream.substr(0, 64));
  EXPECT_EQ(ToHex(derived->iv), stream.substr(64));
  // A refusal in the key derivation must come out of Derive as an empty result too.
  EXPECT_FALSE(AesCbc::Derive("password", FromText("salt"), 0));
}

TEST_F(AesCbcTest, MatchesTheNistVectorPlusOnePaddingBlock) {
  auto cipher = AesCbc::Encrypt(kNistKey, kNistIv, kNistPlain);
  ASSERT_TRUE(cipher);
  ASSERT_EQ(cipher->size(), kNistPlain.size() + 16);  // whole blocks still get a full padding block
  // In CBC a block depends on those before it and never on later ones, so the added padding block
  // leaves the first 64 bytes equal to the vector.
  EXPECT_EQ(ToHex(std::span(*cipher).first(kNistPlain.size())), kNistCipherHex);

  auto plain = AesCbc::Decrypt(kNistKey, kNistIv, *cipher);
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, kNistPlain);
}

TEST_F(AesCbcTest, RoundTripsEveryPaddingLength) {
  auto keys = AesCbc::Derive("save-password", FromText("salt-bytes"), 1000);
  ASSERT_TRUE(keys);
  // The lengths sit on both sides of the block boundaries, where padding goes from one byte to a
  // whole block.
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
    std::vector<std::uint8_t> data(n);
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    auto cipher = AesCbc::Encrypt(keys->key, keys->iv, data);
    ASSERT_TRUE(cipher);
    // Padding is always added, so the size goes up to the next multiple of 16 even from an exact
    // one: 0 gives 16, 15 gives 16, 16 gives 32 and 17 gives 32.
    EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16) << n;
    auto plain = AesCbc::Decrypt(keys->key, keys->iv, *cipher);
    ASSERT_TRUE(plain) << n;
    EXPECT_EQ(*plain, data);
  }
  // Success must be silent, including for empty input.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AesCbcTest, BadSizesAndDamagedDataFailCleanly) {
  auto cipher = AesCbc::Encrypt(kNistKey, kNistIv, FromText("sixteen byte msg"));
  ASSERT_TRUE(cipher);
  ASSERT_EQ(cipher->size(), 32u);  // one data block, one block of sixteen 0x10 bytes

  // Flipping a bit in the first block flips the same bit of the padding block's plaintext: 0x10 -> 0x11,
  // which can never be valid padding.
  std::vector<std::uint8_t> tampered = *cipher;
  // Byte 15 is the last of the first block, so it lines up with the last byte of the padding
  // block, the one that holds the padding length.
  tampered[15] ^= 0x01;
  std::vector<std::uint8_t> truncated(cipher->begin(), cipher->end() - 1);
  // 16 bytes is an acceptable size, so this input gets past the length check and has to fail on
  // its padding.
  std::vector<std::uint8_t> oneBlockShort(cipher->begin(), cipher->end() - 16);
  std::vector<std::uint8_t> wrongKey = kNistKey;
  // A wrong key can by chance decrypt to valid padding. Key, IV and text are fixed here, so the
  // outcome is the same on every run.
  wrongKey[0] ^= 0x80;

  EXPECT_FALSE(AesCbc::Decrypt(kNistKey, kNistIv, tampered));
  EXPECT_FALSE(AesCbc::Decrypt(kNistKey, kNistIv, truncated));
  EXPECT_FALSE(AesCbc::Decrypt(kNistKey, kNistIv, {}));
  EXPECT_FALSE(AesCbc::Decrypt(wrongKey, kNistIv, *cipher));
  // The damaged text and the wrong key give the same message, since decryption sees nothing but
  // bad padding in both cases.
  EXPECT_EQ(log.Count("wrong key or damaged data"), 2);
  // The 31 byte input and the empty one; zero is a multiple of 16 but not a positive one.
  EXPECT_EQ(log.Count("not a positive multiple of 16"), 2);
  // Dropping the padding block leaves a block whose last byte is not valid padding either.
  EXPECT_FALSE(AesCbc::Decrypt(kNistKey, kNistIv, oneBlockShort));

  // Starts the log afresh so that the count below covers just the key and IV sizes.
  log.Clear();
  // 16 bytes is a legal AES-128 key length, but this code accepts 32 byte keys alone.
  const std::vector<std::uint8_t> shortKey(16, 1);
  const std::vector<std::uint8_t> shortIv(8, 1);
  EXPECT_FALSE(AesCbc::Encrypt(shortKey, kNistIv, kNistPlain));
  EXPECT_FALSE(AesCbc::Encrypt(kNistKey, shortIv, kNistPlain));
  EXPECT_FALSE(AesCbc::Decrypt(shortKey, kNistIv, *cipher));
  EXPECT_EQ(log.Count("needs a 32 byte key and a 16 byte IV"), 3);
  // Key bytes never reach the log.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("603deb"), std::string::npos);
}

}  // namespace
}  // namespace engine
