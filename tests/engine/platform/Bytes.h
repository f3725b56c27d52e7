/*
 * Converts between bytes and hex or plain text, so tests can state inputs and compare results as
 * readable strings. Malformed hex is reported as a test failure, and the conversion still returns
 * a result.
 */
#pragma once
// Byte helpers for tables of known vectors.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

// Takes digits of either case. A leftover digit is reported and then dropped, so "abc" yields the
// single byte 0xab.
inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<std::uint8_t> bytes;
  if (hex.size() % 2 != 0) ADD_FAILURE() << "odd hex length: " << hex;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    int high = digit(hex[i]);
    int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) ADD_FAILURE() << "bad hex: " << hex;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

// Gives two lower-case digits per byte, 0x0a becoming "0a", so expected strings must be in lower
// case.
inline std::string ToHex(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// Copies each character as one byte, zero bytes included, and adds no terminator.
inline std::vector<std::uint8_t> FromText(std::string_view text) { return {text.begin(), text.end()}; }

inline std::string AsText(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace engine::test
