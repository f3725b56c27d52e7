/*
 * Turns a WavLayout into the bytes of a WAV file: the chunks are collected in one buffer, then a
 * RIFF header with their total size goes in front. Multi-byte numbers are written low byte first
 * through the Put helpers, and Int16s and Floats make sample bytes for the layout's data. Leaving
 * out a chunk or setting unusual fields gives input that a decoder may have to refuse.
 */
#pragma once
// Builds WAV files in memory for the decoder tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audiotest {

struct WavLayout {
  int format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  int channels = 1;
  int rate = 22050;
  int bits = 16;
  int subFormat = 1;  // for extensible
  std::vector<uint8_t> data;
  std::vector<uint8_t> extraChunk;  // an odd-sized "LIST" chunk before the data when not empty
  bool withFormat = true;
  bool withData = true;
};

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

inline std::vector<uint8_t> Wav(const WavLayout& s) {
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  if (s.withFormat) {
    bool ext = s.format == 0xFFFE;
    PutTag(body, "fmt ");
    // The extensible form adds a 2-byte size and 22 bytes to the basic 16, which makes 40.
    Put32(body, ext ? 40 : 16);
    Put16(body, static_cast<uint32_t>(s.format));
    Put16(body, static_cast<uint32_t>(s.channels));
    Put32(body, static_cast<uint32_t>(s.rate));
    Put32(body, static_cast<uint32_t>(s.rate * s.channels * s.bits / 8));
    Put16(body, static_cast<uint32_t>(s.channels * s.bits / 8));
    Put16(body, static_cast<uint32_t>(s.bits));
    if (ext) {
      Put16(body, 22);
      Put16(body, static_cast<uint32_t>(s.bits));
      Put32(body, 0);
      Put16(body, static_cast<uint32_t>(s.subFormat));
      // The 2-byte code and these 14 bytes fill the 16-byte subformat field.
      for (int i = 0; i < 14; ++i) body.push_back(0);
    }
  }
  if (!s.extraChunk.empty()) {
    PutTag(body, "LIST");
    Put32(body, static_cast<uint32_t>(s.extraChunk.size()));
    body.insert(body.end(), s.extraChunk.begin(), s.extraChunk.end());
    // Chunks start on even offsets, so an odd one gets a pad byte that its stated size does not
    // count.
    if (s.extraChunk.size() & 1) body.push_back(0);
  }
  if (s.withData) {
    PutTag(body, "data");
    Put32(body, static_cast<uint32_t>(s.data.size()));
    body.insert(body.end(), s.data.begin(), s.data.end());
  }
  std::vector<uint8_t> file;
  PutTag(file, "RIFF");
  // The size covers "WAVE" and the chunks, but not the 8 bytes of tag and size before them.
  Put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

inline std::vector<uint8_t> Int16s(std::initializer_list<int> values) {
  std::vector<uint8_t> b;
  for (int v : values) Put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
  return b;
}

inline std::vector<uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<uint8_t> b;
  for (float f : values) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(b, u);
  }
  return b;
}

}  // namespace audiotest
