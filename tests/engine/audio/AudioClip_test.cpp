/*
 * Checks that WAV and Ogg bytes become float samples, that bad input is refused with an error
 * text, and that clips and audio sources load as assets. WAV input is put together in memory from
 * a WavLayout, while good Ogg data comes from files in the source tree. The decoders return an
 * empty result on failure and put the reason in a string passed in by the caller, so tests look at
 * both.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "WavBytes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

using namespace engine;
using namespace audiotest;

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so a caller that needs
// the data has to check for that.
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioClipWav, DecodesEveryAcceptedEncoding) {
  struct Case {
    const char* name;
    WavLayout layout;
    int channels;
    int rate;
    std::vector<float> samples;
  };
  // Fields left out keep the WavLayout defaults, which is where the expected one channel at 22050
  // Hz comes from.
  WavLayout pcm16{.data = Int16s({0, 16384, -32768, 32767})};
  // 8-bit WAV samples are unsigned with silence at 128, so 192 becomes (192 - 128) / 128 = 0.5 and
  // 0 becomes -1.
  WavLayout pcm8{.channels = 2, .rate = 8000, .bits = 8, .data = {128, 0, 192, 255}};
  WavLayout f32{.format = 3, .rate = 48000, .bits = 32, .data = Floats({0.25f, -1.0f})};
  // Format 0xFFFE is the extensible header, where the real encoding sits in a sub-format field
  // that the decoder has to read.
  WavLayout ext{.format = 0xFFFE, .channels = 2, .rate = 44100, .bits = 16, .data = Int16s({-16384, 8192})};
  // A RIFF chunk of odd size is followed by a pad byte. Skipping just the three bytes would leave
  // the reader one byte short of the data chunk.
  WavLayout padded{.data = Int16s({16384}), .extraChunk = {'a', 'b', 'c'}};
  const Case cases[] = {
      {"16-bit mono", pcm16, 1, 22050, {0.0f, 0.5f, -1.0f, 32767 / 32768.0f}},
      {"8-bit stereo", pcm8, 2, 8000, {0.0f, -1.0f, 0.5f, 127 / 128.0f}},
      {"float mono", f32, 1, 48000, {0.25f, -1.0f}},
      {"extensible 16-bit", ext, 2, 44100, {-0.5f, 0.25f}},
      {"odd chunk before the data", padded, 1, 22050, {0.5f}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto clip = AudioClip::FromWav(Wav(c.layout), "t", error);
    ASSERT_TRUE(clip) << c.name << ": " << error;
    EXPECT_EQ(clip->Channels(), c.channels) << c.name;
    EXPECT_EQ(clip->Frequency(), c.rate) << c.name;
    // Samples() counts per channel: the four stereo values of the 8-bit case make two samples.
    EXPECT_EQ(clip->Samples(), static_cast<int>(c.samples.size()) / c.channels) << c.name;
    std::vector<float> got(c.samples.size());
    ASSERT_TRUE(clip->GetData(got, 0));
    // Exact comparison works because the integer values are divided by powers of two, which a
    // float holds without rounding.
    EXPECT_EQ(got, c.samples) << c.name;
  }
}

TEST(AudioClipWav, RefusesWhatItCannotPlayWithAClearError) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<uint8_t> truncated = Wav({.data = Int16s({1, 2, 3, 4})});
  // Four 16-bit samples take 8 bytes. Cutting 3 leaves 5 while the chunk header still announces 8.
  truncated.resize(truncated.size() - 3);
  const Case cases[] = {
      {{'R', 'I', 'F', 'F'}, "not a RIFF WAVE"},
      {Wav({.withFormat = false}), "no format chunk"},
      {Wav({.withData = false}), "no data chunk"},
      {Wav({.bits = 24, .data = {0, 0, 0}}), "unsupported encoding (format 1, 24 bits)"},
      {Wav({.format = 2, .bits = 4}), "unsupported encoding (format 2"},
      {Wav({.format = 0xFFFE, .bits = 16, .subFormat = 2}), "unsupported encoding (format 2"},
      {Wav({.channels = 6}), "6 channels"},
      {Wav({.rate = 0}), "sample rate 0"},
      {truncated, "truncated 'data' chunk"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.bytes, "t", error)) << c.message;
    // The messages are matched as parts of the error text, so an entry may stop early, as "(format
    // 2" does before the bit count.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(AudioClipOgg, DecodesTheTestToneAndRefusesDamagedStreams) {
  auto bytes = ReadFile(std::filesystem::path(VARDOSK_SOURCE_DIR) / "tests/engine/audio/data/tone.ogg");
  ASSERT_FALSE(bytes.empty());
  std::string error;
  auto clip = AudioClip::FromOgg(bytes, "tone", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_NEAR(clip->Length(), 0.1f, 0.002f);
  float peak = 0;
  // The clip was found to be mono above, so the per-channel sample count covers the whole buffer.
  for (int i = 0; i < clip->Samples(); ++i) peak = std::max(peak, std::fabs(clip->Data()[i]));
  EXPECT_NEAR(peak, 0.5f, 0.05f) << "a half-scale sine";

  // The first cut ends inside the four-byte "OggS" marker; the longest keeps a third of the file.
  // Even then the result must be a refusal, not a shorter clip.
  for (size_t keep : {size_t(3), size_t(60), bytes.size() / 3}) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
    // Cleared so that the check below sees the error of this cut and not one left by the previous.
    error.clear();
    EXPECT_FALSE(AudioClip::FromOgg(cut, "cut", error)) << keep;
    EXPECT_FALSE(error.empty());
  }
  // A correct page marker followed by filler, so recognising the marker alone is not enough to
  // accept the stream.
  std::vector<uint8_t> garbage = {'O', 'g', 'g', 'S'};
  garbage.resize(400, 0x5A);
  EXPECT_FALSE(AudioClip::FromOgg(garbage, "junk", error));
}

TEST(AudioClipAssets, ClipsLoadByNameAndDamagedFilesAreLoggedErrors) {
  Log::SetConsole(false);
  auto root = std::filesystem::temp_directory_path() / ("vardosk-audio-assets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Resources/Sounds");
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root / "Resources/Sounds" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write("Beep.wav", Wav({.data = Int16s({100, 200, 300})}));
  write("Tone.ogg", ReadFile(std::filesystem::path(VARDOSK_SOURCE_DIR) / "tests/engine/audio/data/tone.ogg"));
  // Assets are loaded without an extension and both files called Broken are damaged, so the load
  // has to fail whichever is picked.
  write("Broken.ogg", {'O', 'g', 'g', 'S', 1, 2, 3});
  write("Broken.wav", {'R', 'I', 'F', 'F', 0, 0});
  std::ofstream(root / "Resources/Speaker.prefab")
      << R"({"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Resources/Sounds/Beep",
            "volume": 0.5, "pitch": 1.5, "loop": true, "mute": true, "playOnAwake": false, "spatialBlend": 1,
            "minDistance": 2, "maxDistance": 40, "rolloffMode": "Linear"}, {"type": "AudioListener"}]})";
  {
    RegisterAudioTypes();
    WorldOptions options;
    options.assets = root;
    World world(std::move(options));
    // Capturing starts before the loads, so the error logged for the broken clip is caught.
    LogCapture log;
    auto* beep = Resources::Load<AudioClip>("Sounds/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Samples(), 3);
    EXPECT_NE(Resources::Load<AudioClip>("Sounds/Tone"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken", LogLevel::Error));

    // Asking for a component type loads the prefab and returns the component on it, with the JSON
    // settings applied.
    auto* speaker = Resources::Load<AudioSource>("Speaker");
    ASSERT_NE(speaker, nullptr) << world.Assets().LastError();
    // The prefab's full path and the short name used above must lead to the same clip object.
    EXPECT_EQ(speaker->Clip(), beep);
    EXPECT_EQ(speaker->Volume(), 0.5f);
    EXPECT_EQ(speaker->Pitch(), 1.5f);
    EXPECT_TRUE(speaker->Loop() && speaker->Mute() && !speaker->PlayOnAwake());
    EXPECT_EQ(speaker->SpatialBlend(), 1.0f);
    EXPECT_EQ(speaker->MinDistance(), 2.0f);
    EXPECT_EQ(speaker->MaxDistance(), 40.0f);
    EXPECT_EQ(speaker->RolloffMode(), AudioRolloffMode::Linear);
  }
  std::filesystem::remove_all(root);
  Log::SetConsole(true);
}

TEST(AudioClipAssets, EveryShippedSoundDecodes) {
  auto dir = std::filesystem::path(VARDOSK_SOURCE_DIR) / "assets/Audio";
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".ogg") continue;
    std::string error;
    auto clip = AudioClip::LoadFile(entry.path(), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Channels(), 1) << entry.path();
    // The name of the folder directly holding the file decides the limits: music runs 10 to 30 s,
    // other sounds stay under 3 s.
    bool music = entry.path().parent_path().filename() == "Music";
    EXPECT_TRUE(music ? clip->Length() >= 10 && clip->Length() <= 30 : clip->Length() < 3) << entry.path();
    ++count;
  }
  // The loop passes trivially when it finds no files, so a minimum count guards against an emptied
  // or moved folder.
  EXPECT_GE(count, 40);
}

}  // namespace
