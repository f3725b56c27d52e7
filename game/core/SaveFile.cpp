/*
 * Moves text between memory and one file, either plain or enciphered. The enciphered path encodes
 * to UTF-8, encrypts and then writes; reading undoes these steps in reverse. Both directions get
 * key and IV from the same Derive helper, and failures of the file or cipher calls become
 * exceptions.
 */
#include "game/core/SaveFile.h"

#include <stdexcept>
#include <system_error>

#include "engine/platform/AesCbc.h"
#include "engine/platform/Files.h"
#include "engine/platform/Utf8.h"
#include "game/core/BuildSettings.h"

namespace OVFramework::Core {

namespace {

// Salt and iteration count must stay the same for existing files to remain readable. Nothing is
// cached, so each enciphered read or write repeats the whole derivation.
engine::AesCbc::KeyAndIv Derive(std::string_view secret) {
  auto derived = engine::AesCbc::Derive(secret, BuildSettings::SaveFileSalt(), SaveFile::Iterations);
  if (!derived) throw std::runtime_error("could not derive the file key");
  return *derived;
}

}  // namespace

bool SaveFile::Exists() const {
  // With an empty name FullPath would point at the folder itself, which could exist and give a
  // false yes.
  if (_name.empty()) return false;
  std::error_code error;
  // The error_code overload reports a failed lookup as false instead of throwing.
  return std::filesystem::exists(FullPath(), error);
}

void SaveFile::Write(std::string_view content) const {
  if (!engine::Files::WriteAtomic(FullPath(), engine::Utf8::Encode(content, true)))
    throw std::runtime_error("could not write " + FullPath().filename().string());
}

std::string SaveFile::Read() const {
  auto bytes = engine::Files::ReadAllBytes(FullPath());
  if (!bytes) throw std::runtime_error("could not read " + FullPath().filename().string());
  return engine::Utf8::Decode(*bytes);
}

std::vector<std::uint8_t> SaveFile::Encipher(std::string_view secret, std::string_view content) {
  auto keys = Derive(secret);
  // The true flag asks for the byte order mark, as in the plain Write, so both forms hold the same
  // encoded text.
  auto cipher = engine::AesCbc::Encrypt(keys.key, keys.iv, engine::Utf8::Encode(content, true));
  if (!cipher) throw std::runtime_error("could not encipher");
  return *cipher;
}

void SaveFile::Write(std::string_view secret, std::string_view content) const {
  // Encipher finishes before WriteAtomic starts, so a failure in deriving or encrypting throws
  // with the file untouched.
  if (!engine::Files::WriteAtomic(FullPath(), Encipher(secret, content)))
    throw std::runtime_error("could not write " + FullPath().filename().string());
}

std::string SaveFile::Read(std::string_view secret) const {
  auto bytes = engine::Files::ReadAllBytes(FullPath());
  if (!bytes) throw std::runtime_error("could not read " + FullPath().filename().string());
  return Read(secret, std::span<const std::uint8_t>(*bytes));
}

std::string SaveFile::Read(std::string_view secret, std::span<const std::uint8_t> bytes) {
  auto keys = Derive(secret);
  auto plain = engine::AesCbc::Decrypt(keys.key, keys.iv, bytes);
  // A wrong secret usually ends here, because the decrypted tail rarely forms valid padding. By
  // chance it can, and then garbled text is returned, so a normal return does not prove the secret
  // right.
  if (!plain) throw std::runtime_error("Padding is invalid and cannot be removed.");
  return engine::Utf8::Decode(*plain);
}

std::string SaveFile::Read(std::string_view secret, std::string_view bytesAsText) {
  // Views the characters as raw cipher bytes without copying or decoding them, so the text must
  // hold the binary data itself, not Base64 or hex. The explicit size keeps embedded zero bytes.
  return Read(secret,
              std::span(reinterpret_cast<const std::uint8_t*>(bytesAsText.data()), bytesAsText.size()));
}

void SaveFile::Delete() const {
  if (!engine::Files::Delete(FullPath()))
    throw std::runtime_error("could not delete " + FullPath().filename().string());
}

}  // namespace OVFramework::Core
