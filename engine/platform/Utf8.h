#pragma once
// UTF-8 at the edges of the engine: text files and network strings come in as bytes that may carry a
// byte order mark or be malformed; inside the engine a std::string always holds valid UTF-8.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Utf8 {

inline constexpr std::string_view kBom = "\xEF\xBB\xBF";
inline constexpr char32_t kReplacement = U'\uFFFD';

// Well formed per Unicode: shortest form only, no surrogates, nothing above U+10FFFF.
bool IsValid(std::string_view bytes);

// Replaces each maximal ill-formed subsequence with U+FFFD (the Unicode recommended practice, as
// browsers decode); valid input comes back unchanged.
std::string Sanitize(std::string_view bytes);

// Bytes read from outside to text: one leading BOM is dropped, then the rest is sanitised.
std::string Decode(std::string_view bytes);
std::string Decode(std::span<const std::uint8_t> bytes);

// Text to bytes for writing, sanitised, optionally preceded by a BOM.
std::vector<std::uint8_t> Encode(std::string_view text, bool withBom = false);

// Code points; ill-formed input decodes to U+FFFD as in Sanitize.
std::u32string ToCodePoints(std::string_view text);
// Surrogates and values above U+10FFFF become U+FFFD.
std::string FromCodePoints(std::u32string_view codePoints);
void Append(std::string& text, char32_t codePoint);

}  // namespace engine::Utf8
