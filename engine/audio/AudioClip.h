#pragma once
// Decoded sound: interleaved float PCM, mono or stereo, at the file's rate. Loaded whole, since
// the game's clips are short; samples are read by the mixer thread and never change after load.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency);

  // RIFF WAVE with 8-bit, 16-bit or 32-bit float PCM; anything else is refused with `error` set.
  static std::unique_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name,
                                            std::string& error);
  static std::unique_ptr<AudioClip> FromOgg(std::span<const uint8_t> bytes, std::string name,
                                            std::string& error);
  // By extension (.wav, .ogg).
  static std::unique_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string& error);

  int Channels() const { return channels; }
  int Frequency() const { return frequency; }
  // Length in sample frames (one per channel set) and in seconds.
  int Samples() const { return samples; }
  float Length() const { return static_cast<float>(samples) / static_cast<float>(frequency); }
  const float* Data() const { return data.data(); }
  // Copies frames from `offsetSamples` on; false when out of range.
  bool GetData(std::span<float> out, int offsetSamples) const;

 private:
  std::vector<float> data;
  int channels;
  int frequency;
  int samples;
};

}  // namespace engine
