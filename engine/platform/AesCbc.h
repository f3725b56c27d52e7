#pragma once
// AES-256-CBC with PKCS#7 padding, and PBKDF2-HMAC-SHA1 to turn a password into its key and IV, as the
// game's protected files and backend payloads use them. Derived keys are never logged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// PBKDF2 (RFC 8018) with HMAC-SHA1. The password is taken byte for byte (it may hold NUL bytes).
// nullopt, logged, when iterations < 1 or length is 0.
std::optional<std::vector<std::uint8_t>> Pbkdf2HmacSha1(std::string_view password,
                                                        std::span<const std::uint8_t> salt, int iterations,
                                                        std::size_t length);

class AesCbc {
 public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kIvSize = 16;
  static constexpr std::size_t kBlockSize = 16;

  struct KeyAndIv {
    std::array<std::uint8_t, kKeySize> key;
    std::array<std::uint8_t, kIvSize> iv;
  };

  // The first 48 bytes of PBKDF2-HMAC-SHA1 output: bytes 0-31 are the key, 32-47 the IV (the same bytes
  // a derive-bytes stream yields when asked for 32 and then 16).
  static std::optional<KeyAndIv> Derive(std::string_view password, std::span<const std::uint8_t> salt,
                                        int iterations);

  // The output is always padded, so it is 1 to 16 bytes longer than the input. nullopt, logged, for a
  // key that is not 32 bytes or an IV that is not 16.
  static std::optional<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> iv,
                                                          std::span<const std::uint8_t> bytes);

  // nullopt, logged, for wrong key or IV sizes, a length that is not a positive multiple of 16, or bad
  // padding. CBC has no integrity check: a changed block that still ends in valid padding decrypts to
  // garbage, so callers that must detect tampering check a hash or CRC of the plaintext.
  static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> iv,
                                                          std::span<const std::uint8_t> bytes);
};

}  // namespace engine
