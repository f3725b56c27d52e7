#pragma once
// Shipped data that a run through the menus alone never reads (the physics settings, the model's
// profile defaults and managers template), read once at start so a damaged install says so at once
// instead of in the first level or not at all.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// One line per damaged file, naming it and the first reason; empty when every file reads. A file that
// is absent is left to the code that reads it (each has built-in defaults or its own error).
std::vector<std::string> CheckUnreadSettings(engine::World& world);

}  // namespace app
