/*
 * Validates, repairs and converts UTF-8 around one decoder, Next. The scanning loops call it at an
 * offset and advance by the length it returns, differing only in what they do with an ill-formed
 * part: stop or substitute U+FFFD. In the other direction, Append encodes one code point at a
 * time.
 */
#include "engine/platform/Utf8.h"

namespace engine::Utf8 {
namespace {

// Lies above U+10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

struct Decoded {
  char32_t codePoint;  // kInvalid for an ill-formed subsequence
  std::size_t length;  // bytes used, at least 1
};

// Decodes the sequence starting at `at`. For ill-formed input the length covers the maximal subpart:
// the lead byte and the continuation bytes that were still allowed after it.
Decoded Next(std::string_view bytes, std::size_t at) {
  // char may be signed; without the cast, bytes from 0x80 up could compare as negative.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};

  std::size_t needed;
  char32_t value;
  unsigned char low = 0x80;  // allowed range of the first continuation byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    value = lead & 0x0F;
    // E0 9F BF would spell U+07FF, which fits in two bytes.
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return {kInvalid, 1};  // continuation byte, C0/C1 or F5..FF
  }

  std::size_t length = 1;
  for (std::size_t k = 0; k < needed; ++k) {
    if (at + length >= bytes.size()) return {kInvalid, length};
    unsigned char next = byte(at + length);
    // The offending byte is not counted, so the caller decodes it afresh: E2 82 41 gives one
    // invalid part of length 2, then 'A'.
    if (next < low || next > high) return {kInvalid, length};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (next & 0x3F);
    ++length;
    // The narrowed range applies to the first continuation byte only.
    low = 0x80;
    high = 0xBF;
  }
  return {value, length};
}

std::string_view AsChars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

bool IsValid(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    Decoded d = Next(bytes, at);
    if (d.codePoint == kInvalid) return false;
    // The length is at least 1, so the loop always advances.
    at += d.length;
  }
  return true;
}

std::string Sanitize(std::string_view bytes) {
  std::string out;
  // Only a first guess: one bad byte grows to the three bytes of U+FFFD.
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    Decoded d = Next(bytes, at);
    if (d.codePoint == kInvalid) {
      Append(out, kReplacement);
    } else {
      out.append(bytes.substr(at, d.length));
    }
    at += d.length;
  }
  return out;
}

std::string Decode(std::string_view bytes) {
  // Only one mark is removed; a second is valid UTF-8 and stays as U+FEFF.
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  return Sanitize(bytes);
}

std::string Decode(std::span<const std::uint8_t> bytes) { return Decode(AsChars(bytes)); }

std::vector<std::uint8_t> Encode(std::string_view text, bool withBom) {
  std::string clean = withBom ? std::string(kBom) : std::string();
  clean += Sanitize(text);
  return std::vector<std::uint8_t>(clean.begin(), clean.end());
}

std::u32string ToCodePoints(std::string_view text) {
  std::u32string out;
  // Enough for any input, since each code point uses at least one byte.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    Decoded d = Next(text, at);
    out += d.codePoint == kInvalid ? kReplacement : d.codePoint;
    at += d.length;
  }
  return out;
}

std::string FromCodePoints(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) Append(out, c);
  return out;
}

void Append(std::string& text, char32_t c) {
  // Replaced before the size is chosen, so the branches below only see encodable values.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: the top bits give 3, the low six give 29 hex.
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // U+1F600 becomes F0 9F 98 80.
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace engine::Utf8
