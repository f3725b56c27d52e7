#pragma once
// Shared pieces of the fuzz targets: a broken property aborts (libFuzzer keeps the input), each target
// writes its own seed inputs with the game's writers, and file-based readers get a private folder.
//
// A target defines LLVMFuzzerTestOneInput and one seed writer:
//   VARDOSK_FUZZ_SEEDS(seeds) { seeds.Add("small", bytes); }
// Run with VARDOSK_FUZZ_WRITE_SEEDS=<folder> set, the target writes its seeds there and exits.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace vardosk::fuzz {

using Bytes = std::span<const std::uint8_t>;

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\nproperty broken at %s:%d: %s\n", file, line, what);
  std::abort();
}

#define FUZZ_REQUIRE(condition)                                              \
  do {                                                                       \
    if (!(condition)) ::vardosk::fuzz::Fail(#condition, __FILE__, __LINE__); \
  } while (0)

inline std::string_view Text(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline Bytes AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class Seeds {
 public:
  explicit Seeds(std::filesystem::path folder) : folder(std::move(folder)) {
    std::filesystem::create_directories(this->folder);
  }
  void Add(const std::string& name, Bytes bytes) const {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "could not write seed %s\n", (folder / name).c_str());
      std::exit(1);
    }
  }
  void Add(const std::string& name, std::string_view text) const { Add(name, AsBytes(text)); }
  // A file of the shipped assets, as it is.
  void AddFile(const std::string& name, const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
      std::fprintf(stderr, "could not read %s\n", file.c_str());
      std::exit(1);
    }
    Add(name, content);
  }

 private:
  std::filesystem::path folder;
};

// A folder of this process's own, removed at exit.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("vardosk-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(
          std::filesystem::temp_directory_path() / ("vardosk-fuzz-" + std::to_string(::getpid())), ignored);
    });
    return path;
  }();
  return folder;
}

// The log would drown libFuzzer's own output; warnings about bad input are the expected case.
inline void Quiet() {
  engine::Log::SetConsole(false);
  engine::Log::SetLevel(engine::LogLevel::Off);
}

using SeedWriter = void (*)(const Seeds&);

inline int WriteSeedsIfAsked(SeedWriter writer) {
  const char* folder = std::getenv("VARDOSK_FUZZ_WRITE_SEEDS");
  if (!folder) return 0;
  writer(Seeds(folder));
  std::exit(0);
}

}  // namespace vardosk::fuzz

// The seed writer, and libFuzzer's start-up hook that runs it on request; `Setup()` is the target's
// own one-time preparation.
#define VARDOSK_FUZZ_SEEDS(seeds)                                  \
  static void WriteFuzzSeeds(const ::vardosk::fuzz::Seeds& seeds); \
  static void Setup();                                             \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {             \
    ::vardosk::fuzz::WriteSeedsIfAsked(&WriteFuzzSeeds);           \
    ::vardosk::fuzz::Quiet();                                      \
    Setup();                                                       \
    return 0;                                                      \
  }                                                                \
  static void WriteFuzzSeeds(const ::vardosk::fuzz::Seeds& seeds)
