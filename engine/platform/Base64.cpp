/*
 * Converts bytes to Base64 text and back, strictly enough that each byte string has one accepted
 * spelling. Encode cuts groups of three bytes into four 6-bit indexes into kAlphabet; Decode
 * reverses this through kValues, a table built from the same alphabet at compile time. Input that
 * Decode does not accept goes through Refuse, which logs the reason and position and gives
 * nullopt.
 */
#include "engine/platform/Base64.h"

#include <array>

#include "engine/base/Log.h"

namespace engine::Base64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Real values run from 0 to 63, so this marker can't be mistaken for one.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kInvalid);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  return table;
}
constexpr std::array<std::uint8_t, 256> kValues = MakeTable();

std::optional<std::vector<std::uint8_t>> Refuse(std::string_view why, std::size_t position) {
  Log::Warning("Base64: {} at position {}; refused", why, position);
  return std::nullopt;
}

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Four characters per started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // "Man" becomes 0x4D616E, whose four 6-bit parts 19, 22, 5 and 46 spell "TWFu".
    std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  std::size_t left = bytes.size() - i;
  // One byte left over gives "TQ==" for "M"; two give "TWE=" for "Ma".
  if (left > 0) {
    std::uint32_t group = bytes[i] << 16;
    if (left == 2) group |= bytes[i + 1] << 8;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Encode(std::string_view bytes) {
  return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
  if (text.size() % 4 != 0) return Refuse("length is not a multiple of four", text.size());
  std::size_t padding = 0;
  // Non-empty text has at least four characters here, so the second-last index is valid. At most
  // two '=' count as padding; a third one falls into the loop and is refused.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t dataEnd = text.size() - padding;

  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  for (std::size_t i = 0; i < dataEnd; ++i) {
    std::uint8_t value = kValues[static_cast<unsigned char>(text[i])];
    if (value == kInvalid) {
      return Refuse(text[i] == '=' ? "padding before the end" : "character outside the alphabet", i);
    }
    group = (group << 6) | value;
    if (i % 4 == 3) {
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      out.push_back(static_cast<std::uint8_t>(group >> 8));
      out.push_back(static_cast<std::uint8_t>(group));
      group = 0;
    }
  }
  // The last group holds 2 characters (one byte) or 3 (two bytes); its unused low bits must be zero so
  // every byte string has exactly one encoding.
  if (padding == 2) {
    // Two characters carry 12 bits, 4 of them unused: "TQ==" leaves 0x4D0 and yields 0x4D, while
    // "TR==" leaves 0x4D1 and is refused.
    if ((group & 0x0F) != 0) return Refuse("non-zero bits before the padding", dataEnd - 1);
    out.push_back(static_cast<std::uint8_t>(group >> 4));
  } else if (padding == 1) {
    // Three characters carry 18 bits: two bytes and 2 unused bits.
    if ((group & 0x03) != 0) return Refuse("non-zero bits before the padding", dataEnd - 1);
    out.push_back(static_cast<std::uint8_t>(group >> 10));
    out.push_back(static_cast<std::uint8_t>(group >> 2));
  }
  return out;
}

}  // namespace engine::Base64
