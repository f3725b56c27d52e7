/*
 * Compresses and inflates whole in-memory buffers with zlib in the gzip format. Both directions
 * run the same loop: Refill passes input on, the output vector grows when full, and one zlib call
 * advances both sides until the stream ends. The counters used and produced hold positions in the
 * full buffers, because zlib's own fields cover just the current piece. A guard frees the zlib
 * state on every return after a successful init.
 */
#include "engine/platform/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "engine/base/Log.h"

namespace engine::Gzip {
namespace {

// zlib counts in uInt; feed and drain it in pieces that fit.
constexpr std::size_t kChunk = std::numeric_limits<uInt>::max();
// windowBits 15 with 16 added selects the gzip wrapper instead of the zlib one.
constexpr int kGzipWindowBits = 15 + 16;

// Where uInt has 32 bits, 5 GiB of input goes in as 4294967295 bytes and then 1073741825.
uInt Piece(std::size_t left) { return static_cast<uInt>(std::min(left, kChunk)); }

// Hands zlib the next piece of input once it has used up the previous one.
void Refill(z_stream& stream, std::span<const std::uint8_t> bytes, std::size_t& used) {
  // While avail_in is above zero zlib still needs the old piece; replacing it would skip bytes.
  if (stream.avail_in != 0 || used == bytes.size()) return;
  uInt piece = Piece(bytes.size() - used);
  stream.next_in = const_cast<Bytef*>(bytes.data() + used);
  stream.avail_in = piece;
  used += piece;
}

struct DeflateGuard {
  z_stream& stream;
  ~DeflateGuard() { deflateEnd(&stream); }
};

struct InflateGuard {
  z_stream& stream;
  ~InflateGuard() { inflateEnd(&stream); }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    Log::Error("Gzip: cannot start the compressor (out of memory)");
    return std::nullopt;
  }
  DeflateGuard guard{stream};
  try {
    std::vector<std::uint8_t> out(deflateBound(&stream, bytes.size()));
    std::size_t used = 0;
    std::size_t produced = 0;
    for (;;) {
      Refill(stream, bytes, used);
      // Once the last piece is handed over, used stays at the end, so every later call passes
      // Z_FINISH again, as zlib requires. Empty input finishes from the first call.
      int flush = used == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
      if (produced == out.size()) out.resize(out.size() + std::max<std::size_t>(out.size() / 2, 4096));
      uInt room = Piece(out.size() - produced);
      stream.next_out = out.data() + produced;
      stream.avail_out = room;
      int result = deflate(&stream, flush);
      produced += room - stream.avail_out;
      if (result == Z_STREAM_END) break;
      if (result != Z_OK && result != Z_BUF_ERROR) {
        Log::Error("Gzip: compression failed ({})", result);
        return std::nullopt;
      }
    }
    out.resize(produced);
    return out;
  } catch (const std::bad_alloc&) {
    Log::Error("Gzip: out of memory compressing {} bytes", bytes.size());
    return std::nullopt;
  }
}

std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> bytes,
                                                    std::size_t maxSize) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
    Log::Error("Gzip: cannot start the decompressor (out of memory)");
    return std::nullopt;
  }
  InflateGuard guard{stream};
  // One byte of room beyond the cap tells "exactly maxSize" apart from "more than maxSize".
  const std::size_t limit = maxSize == std::numeric_limits<std::size_t>::max() ? maxSize : maxSize + 1;
  try {
    // 1000 input bytes start with 4096 bytes of room, as 4000 is less; a maxSize of 100 starts
    // with 101.
    std::vector<std::uint8_t> out(std::min(limit, std::max<std::size_t>(4096, bytes.size() * 4)));
    std::size_t used = 0;
    std::size_t produced = 0;
    for (;;) {
      Refill(stream, bytes, used);
      if (produced == out.size()) out.resize(std::min(limit, out.size() * 2));
      uInt room = Piece(out.size() - produced);
      stream.next_out = out.data() + produced;
      stream.avail_out = room;
      int result = inflate(&stream, Z_NO_FLUSH);
      produced += room - stream.avail_out;
      // Must precede the next round: a buffer already at its limit would gain no room from
      // doubling.
      if (produced > maxSize) {
        Log::Error("Gzip: data inflates beyond the {} byte limit; refused", maxSize);
        return std::nullopt;
      }
      bool inputLeft = stream.avail_in != 0 || used != bytes.size();
      if (result == Z_STREAM_END) {
        if (!inputLeft) break;
        // The total in produced carries on, so the cap covers all members together. Trailing bytes
        // without a gzip header fail as corrupt in the next round.
        inflateReset(&stream);  // gzip(1) may concatenate several members
        continue;
      }
      // Input that stops early first yields what can be decoded, then no progress, which ends
      // here. Empty input does too.
      if (result == Z_BUF_ERROR && !inputLeft) {
        Log::Error("Gzip: data is truncated");
        return std::nullopt;
      }
      if (result != Z_OK) {
        Log::Error("Gzip: data is corrupt ({})", stream.msg != nullptr ? stream.msg : "no detail");
        return std::nullopt;
      }
    }
    out.resize(produced);
    return out;
  } catch (const std::bad_alloc&) {
    Log::Error("Gzip: out of memory decompressing {} bytes", bytes.size());
    return std::nullopt;
  }
}

}  // namespace engine::Gzip
