#pragma once
// RC4 stream cipher, kept only to read and write data in the format the game already uses (the save
// file). It is broken as a cipher: never use it to protect anything new.
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::Rc4 {

// XORs the keystream for `key` over `bytes` in place, so the same call encrypts and decrypts. The key
// must be 1 to 256 bytes long; otherwise an error is logged, `bytes` is left untouched and false is
// returned.
bool Apply(std::span<const std::uint8_t> key, std::span<std::uint8_t> bytes);
bool Apply(std::string_view key, std::span<std::uint8_t> bytes);

}  // namespace engine::Rc4
