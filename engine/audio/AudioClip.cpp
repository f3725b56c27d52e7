/*
 * Turns WAV and Ogg Vorbis data into interleaved floats and hands out ranges of them. LoadFile
 * reads a whole file and picks a decoder by extension; both decoders check the input, convert the
 * samples and build the clip through the same constructor. Failures come back as a null pointer
 * with a message in the error argument, to which LoadFile adds the path.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

// Assembles the bytes explicitly, so the result does not depend on the machine's byte order or on
// alignment. The top byte is widened first because shifting it as a signed int could reach the
// sign bit.
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Members are initialised in their declaration order, so the data has been moved in and the
// channel count raised to at least 1 before the frame count divides one by the other. The
// qualified name picks the corrected member, not the parameter.
AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency)
    : data(std::move(interleaved)),
      channels(std::max(1, channels)),
      frequency(std::max(1, frequency)),
      samples(static_cast<int>(data.size() / static_cast<size_t>(this->channels))) {
  SetName(std::move(name));
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
  // An offset equal to the length is accepted and yields only silence.
  if (offsetSamples < 0 || offsetSamples > samples) return false;
  size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels);
  // Counted in floats, not frames. Reading 10 floats from frame 98 of a 100-frame stereo clip
  // copies 4 and fills the other 6 with zeros.
  size_t n = std::min(out.size(), data.size() - from);
  std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), n, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
  return true;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> b, std::string name,
                                              std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  std::span<const uint8_t> pcm;
  bool haveData = false;
  size_t at = 12;
  // Stops at the first data chunk, so the format chunk has to come before it. Other chunks are
  // skipped by size.
  while (at + 8 <= b.size() && !haveData) {
    const uint8_t* chunk = b.data() + at;
    uint32_t size = U32(chunk + 4);
    // Compared against the bytes left rather than adding the size to the position, which keeps a
    // huge declared size from wrapping. The loop condition ensures that the subtraction does not
    // go below zero.
    if (size > b.size() - at - 8) {
      error = "truncated '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' chunk";
      return nullptr;
    }
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The comma expression stores the message and then returns null.
      if (size < 16) return error = "format chunk too short", nullptr;
      format = U16(body);
      channels = U16(body + 2);
      // A value too large for int turns negative here and is refused by the range check below.
      rate = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
      if (format == 0xFFFE) {  // extensible: the sub-format's first two bytes are the real tag
        if (size < 26) return error = "extensible format chunk too short", nullptr;
        format = U16(body + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = b.subspan(at + 8, size);
      haveData = true;
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) return error = "no format chunk", nullptr;
  if (!haveData) return error = "no data chunk", nullptr;
  if (channels < 1 || channels > 2)
    return error = std::to_string(channels) + " channels (only mono and stereo)", nullptr;
  if (rate < 1 || rate > 384000) return error = "sample rate " + std::to_string(rate), nullptr;
  bool pcmInt = format == 1 && (bits == 8 || bits == 16);
  bool pcmFloat = format == 3 && bits == 32;
  if (!pcmInt && !pcmFloat)
    return error = "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                   " bits); only 8/16-bit PCM and 32-bit float",
           nullptr;
  size_t bytesPerSample = static_cast<size_t>(bits / 8);
  // Rounds down to whole frames: 10 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
  size_t count = pcm.size() / bytesPerSample / static_cast<size_t>(channels) * static_cast<size_t>(channels);
  std::vector<float> out(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = pcm.data() + i * bytesPerSample;
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes about 0.992.
    // The 16-bit ones are signed and centred on 0.
    if (bits == 8)
      out[i] = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
    else if (bits == 16)
      out[i] = static_cast<float>(static_cast<int16_t>(U16(s))) / 32768.0f;
    else {
      uint32_t u = U32(s);
      float f;
      // Copying the bits reinterprets them as a float without breaking the aliasing rules.
      std::memcpy(&f, &u, 4);
      out[i] = f;
    }
  }
  return std::make_unique<AudioClip>(std::move(name), std::move(out), channels, rate);
}

std::unique_ptr<AudioClip> AudioClip::FromOgg(std::span<const uint8_t> b, std::string name,
                                              std::string& error) {
  if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) return error = "not an Ogg file", nullptr;
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  // Returns frames per channel, or a negative number on failure. The decoder allocates the buffer
  // with malloc, so every path from here on has to free it.
  int frames = stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &decoded);
  if (frames < 0 || !decoded) {
    std::free(decoded);
    return error = "damaged or unsupported Ogg Vorbis stream", nullptr;
  }
  if (channels < 1 || channels > 2) {
    std::free(decoded);
    return error = std::to_string(channels) + " channels (only mono and stereo)", nullptr;
  }
  size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
  std::vector<float> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(decoded[i]) / 32768.0f;
  std::free(decoded);
  return std::make_unique<AudioClip>(std::move(name), std::move(out), channels, rate);
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = "cannot read " + file.string(), nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string ext = file.extension().string();
  // The lambda takes an unsigned char because tolower is undefined for negative values other than
  // EOF. Lower-casing lets .WAV match as well.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string name = file.stem().string();
  std::unique_ptr<AudioClip> clip;
  if (ext == ".wav")
    clip = FromWav(bytes, name, error);
  else if (ext == ".ogg")
    clip = FromOgg(bytes, name, error);
  else
    error = "not a sound file";
  if (!clip) error = file.string() + ": " + error;
  return clip;
}

}  // namespace engine
