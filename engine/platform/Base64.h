#pragma once
// Base64 with the standard alphabet and '=' padding (RFC 4648 section 4).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);
std::string Encode(std::string_view bytes);

// Accepts only what Encode produces: a length that is a multiple of four, alphabet characters, padding
// only at the end, and zero bits in the unused part of the last character. Whitespace, line breaks,
// missing padding and the URL-safe alphabet are refused. nullopt, with a warning naming the offending
// position (never the data), otherwise.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace engine::Base64
