/*
 * Encrypts and decrypts whole buffers in memory with AES-256-CBC through OpenSSL's EVP interface,
 * and stretches a password into a key and IV with PBKDF2. Derive makes one PBKDF2 output and
 * splits it into the two parts that Encrypt and Decrypt take. Those two check their input sizes
 * and then share Run, which does the cipher work in either direction. A failure is logged and
 * returned as nullopt, so partial output does not reach a caller, and nothing is kept between
 * calls.
 */
#include "engine/platform/AesCbc.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Lets unique_ptr free the OpenSSL context, so the early returns in Run release it too.
struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// OpenSSL gets bare pointers and reads 32 and 16 bytes through them whatever the spans hold, so a
// shorter span would be read past its end. Run relies on this check having passed.
bool CheckKeyAndIv(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
  if (key.size() != AesCbc::kKeySize || iv.size() != AesCbc::kIvSize) {
    Log::Error("AES-256-CBC needs a {} byte key and a {} byte IV, got {} and {}", AesCbc::kKeySize,
               AesCbc::kIvSize, key.size(), iv.size());
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> Run(bool encrypt, std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> bytes) {
  // EVP counts in int.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX) - AesCbc::kBlockSize) {
    Log::Error("AES-256-CBC: {} bytes is too large", bytes.size());
    return std::nullopt;
  }
  Context context(EVP_CIPHER_CTX_new());
  if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                                    encrypt ? 1 : 0) != 1) {
    Log::Error("AES-256-CBC: cannot set up the cipher");
    return std::nullopt;
  }
  // The spare block leaves room for the padding: 20 input bytes encrypt to 32, and 16 bytes also
  // to 32.
  std::vector<std::uint8_t> out(bytes.size() + AesCbc::kBlockSize);
  int written = 0;
  int last = 0;
  // Empty input skips the update and leaves written at 0; when encrypting, the final call then
  // produces a single block of padding.
  bool ok = bytes.empty() || EVP_CipherUpdate(context.get(), out.data(), &written, bytes.data(),
                                              static_cast<int>(bytes.size())) == 1;
  if (!ok || EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1) {
    // Only decryption can get here with valid sizes: the padding did not check out.
    OPENSSL_cleanse(out.data(), out.size());
    Log::Error("AES-256-CBC: {} failed (wrong key or damaged data)", encrypt ? "encryption" : "decryption");
    return std::nullopt;
  }
  // Cuts the buffer to what was really produced: 32 bytes of ciphertext holding 20 bytes of data
  // and 12 of padding shrink to 20.
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Pbkdf2HmacSha1(std::string_view password,
                                                        std::span<const std::uint8_t> salt, int iterations,
                                                        std::size_t length) {
  // OpenSSL takes these lengths as int, so larger ones are refused before the casts below could
  // change them.
  if (iterations < 1 || length == 0 || length > static_cast<std::size_t>(INT_MAX) ||
      password.size() > static_cast<std::size_t>(INT_MAX) ||
      salt.size() > static_cast<std::size_t>(INT_MAX)) {
    Log::Error("PBKDF2: invalid parameters (iterations {}, length {})", iterations, length);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(length);
  // OpenSSL reads nothing through a null pointer when the length is 0, but be explicit for empty spans.
  static const std::uint8_t kNothing = 0;
  const std::uint8_t* saltData = salt.empty() ? &kNothing : salt.data();
  const char* passwordData = password.empty() ? "" : password.data();
  if (PKCS5_PBKDF2_HMAC(passwordData, static_cast<int>(password.size()), saltData,
                        static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                        out.data()) != 1) {
    Log::Error("PBKDF2: derivation failed");
    return std::nullopt;
  }
  return out;
}

std::optional<AesCbc::KeyAndIv> AesCbc::Derive(std::string_view password, std::span<const std::uint8_t> salt,
                                               int iterations) {
  // SHA-1 fills 20 bytes per PBKDF2 block, so these 48 bytes take three blocks and the iteration
  // count is paid three times.
  auto bytes = Pbkdf2HmacSha1(password, salt, iterations, kKeySize + kIvSize);
  if (!bytes) return std::nullopt;
  KeyAndIv result;
  std::copy_n(bytes->begin(), kKeySize, result.key.begin());
  std::copy_n(bytes->begin() + kKeySize, kIvSize, result.iv.begin());
  // Wipes the temporary copy before its memory is freed; unlike a plain memset, this call is not
  // optimised away.
  OPENSSL_cleanse(bytes->data(), bytes->size());
  return result;
}

std::optional<std::vector<std::uint8_t>> AesCbc::Encrypt(std::span<const std::uint8_t> key,
                                                         std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> bytes) {
  if (!CheckKeyAndIv(key, iv)) return std::nullopt;
  return Run(true, key, iv, bytes);
}

std::optional<std::vector<std::uint8_t>> AesCbc::Decrypt(std::span<const std::uint8_t> key,
                                                         std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> bytes) {
  if (!CheckKeyAndIv(key, iv)) return std::nullopt;
  // Padding gives even an empty plaintext one full block, so 0 bytes can't be valid ciphertext,
  // nor can a broken block such as 20.
  if (bytes.empty() || bytes.size() % kBlockSize != 0) {
    Log::Error("AES-256-CBC: cannot decrypt {} bytes, which is not a positive multiple of {}", bytes.size(),
               kBlockSize);
    return std::nullopt;
  }
  return Run(false, key, iv, bytes);
}

}  // namespace engine
