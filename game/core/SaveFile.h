#pragma once
// One named text file in a folder, plain UTF-8 (with a byte order mark) or enciphered under a password
// that the caller supplies: AES-256-CBC with PKCS#7 padding, key and IV from PBKDF2-HMAC-SHA1 over the
// password with the build's fixed salt and 1000 iterations. That is obfuscation, not protection: the
// same password always gives the same key and IV, and nothing detects tampering.
// Errors are thrown (std::runtime_error) for the caller to catch.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace OVFramework::Core {

class SaveFile {
 public:
  static constexpr int Iterations = 1000;

  SaveFile(std::string name, std::filesystem::path path) : _name(std::move(name)), _path(std::move(path)) {}

  std::filesystem::path FullPath() const { return _path / _name; }
  bool Exists() const;

  void Write(std::string_view content) const;
  std::string Read() const;
  void Write(std::string_view secret, std::string_view content) const;
  std::string Read(std::string_view secret) const;
  // Deciphers bytes held in memory.
  static std::string Read(std::string_view secret, std::span<const std::uint8_t> bytes);
  static std::string Read(std::string_view secret, std::string_view bytesAsText);
  void Delete() const;

  static std::vector<std::uint8_t> Encipher(std::string_view secret, std::string_view content);

 private:
  std::string _name;
  std::filesystem::path _path;
};

}  // namespace OVFramework::Core
