#pragma once
// Command-line options of the vardosk executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A level to start at once: a region's name and a level number counted from 1.
struct LevelOption {
  std::string region;
  int level = 1;
};

struct Options {
  bool headless = false;
  bool help = false;
  bool bot = false;                   // a built-in player plays the --level level, then the game quits
  bool botIdle = false;               // the bot stands still in the level (with bot)
  bool botTrace = false;              // the bot prints its state on stderr (with bot)
  std::optional<std::uint32_t> seed;  // none: the game's usual seeds
  int frames = -1;                    // -1: run until the game quits
  std::filesystem::path dataDir;
  std::filesystem::path assets;
  std::filesystem::path screenshot;
  std::optional<LevelOption> level;
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace app
