#pragma once
// A level started from the command line, and the line the game prints when a level ends.
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/base/Event.h"
#include "engine/scene/Ref.h"

namespace engine {
class World;
}
class GameManager;

namespace app {

// Checks the region and the level number against the assets and records the request for the
// splash. False with a message in `error` for an unknown region or a level outside the region.
bool RequestLevel(const LevelOption& option, engine::World& world, std::string& error);

// Prints {"event":"level_end",...} on `out` once for every level that ends.
class LevelEndReporter {
 public:
  LevelEndReporter(engine::World& world, std::FILE* out);

 private:
  void Check();
  std::FILE* out;
  engine::Ref<GameManager> reported;
  engine::Subscription frame;
};

// The JSON line of an ended level.
std::string LevelEndLine(const GameManager& level);

}  // namespace app
