#pragma once
// Gzip streams (RFC 1952) through zlib, for downloaded and cached data.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::Gzip {

// Default ceiling for Decompress: well above any file the game downloads, low enough that a hostile
// stream cannot exhaust memory.
inline constexpr std::size_t kDefaultMaxSize = 64u * 1024 * 1024;

// A complete gzip stream (header, deflate data, CRC and size trailer). nullopt, logged, only when zlib
// cannot allocate its state.
std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> bytes);

// Inflates one gzip stream, or several concatenated ones as gzip(1) writes them, checking each CRC and
// length. nullopt, with an error logged, for corrupt or truncated input, trailing bytes that are not
// another stream, or output that would grow beyond `maxSize`.
std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> bytes,
                                                    std::size_t maxSize = kDefaultMaxSize);

}  // namespace engine::Gzip
