/*
 * Connects the command line's level option to the game at both ends of a run. RequestLevel
 * validates the region and number against the assets and stores the request in LevelStartup.
 * LevelEndReporter then polls the current GameManager in the input phase of each frame and prints
 * LevelEndLine's JSON once that level is completed.
 */
#include "app/LevelRun.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/core/LevelStartup.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/IHealth.h"
#include "game/model/RegionData.h"

namespace app {

namespace {
// Lists the region assets by file name without extension. A folder that cannot be opened gives an
// empty list instead of an exception, and sorting makes the error text independent of directory
// order.
std::vector<std::string> RegionNames(const std::filesystem::path& assets) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "Resources/Regions", ec))
    if (entry.path().extension() == ".asset") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

bool RequestLevel(const LevelOption& option, engine::World& world, std::string& error) {
  std::vector<std::string> names = RegionNames(world.Assets().Root());
  // Only names of the region folder are looked up, so the option never reaches another path.
  RegionData* region = nullptr;
  if (std::find(names.begin(), names.end(), option.region) != names.end())
    region = world.Assets().Load<RegionData>("Resources/Regions/" + option.region);
  if (!region) {
    std::string known;
    for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
    error = "no region '" + option.region + "' (regions: " + (known.empty() ? "none" : known) + ")";
    return false;
  }
  // Only the upper bound is tested here; ParseOptions has already refused numbers below 1.
  if (option.level > region->TotalLevel()) {
    error = "level " + std::to_string(option.level) + " is outside " + option.region + "'s levels 1 to " +
            std::to_string(region->TotalLevel());
    return false;
  }
  OVFramework::Framework::LevelStartup::Set({option.region, option.level});
  return true;
}

std::string LevelEndLine(const GameManager& level) {
  // ordered_json keeps the keys in the order they are added, where plain json would sort them by
  // name.
  nlohmann::ordered_json line;
  line["event"] = "level_end";
  line["region"] = GameManager::RegionName(level.CurrentRegion());
  line["level"] = level.CurrentLevel();
  // Every substate other than GAMECOMPLETED reads as a loss, so the line is meaningful only for a
  // level that has ended, which Check makes sure of.
  line["result"] = level.GetGameSubState() == GameSubState::GAMECOMPLETED ? "won" : "lost";
  // Rounds to a tenth: 12.34 becomes 123.4, then 123, then 12.3. Working in double keeps stray
  // float digits out of the JSON.
  line["seconds"] = std::round(static_cast<double>(level.PlayedSeconds()) * 10) / 10;
  line["kills"] = level.Killed();
  line["headshots"] = level.Headshot();
  Ferrox::Runtime::IHealth* health = level.PlayerHealth();
  line["health"] = health ? std::max(0, health->GetHealth()) : 0;
  return line.dump();
}

LevelEndReporter::LevelEndReporter(engine::World& world, std::FILE* out) : out(out) {
  frame = world.AddPhaseHandler(engine::FramePhase::Input, [this] { Check(); });
}

void LevelEndReporter::Check() {
  GameManager* level = GameManager::Instance();
  // A finished level stays COMPLETED over many frames, so the reported manager is remembered and
  // skipped. A different manager that completes later is printed again.
  if (!level || level->GetGameState() != GameState::COMPLETED || reported.get() == level) return;
  reported.Reset(level);
  std::fprintf(out, "%s\n", LevelEndLine(*level).c_str());
  // Piped output is normally block-buffered; without the flush a script would not see the line
  // when the level ends.
  std::fflush(out);
}

}  // namespace app
