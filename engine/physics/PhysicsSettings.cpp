/*
 * Keeps the symmetric table of which layers collide and reads the physics settings from a JSON
 * file. Load changes the object in place, key by key: an absent key keeps its current value, and a
 * malformed one is logged and skipped while the rest still apply. A false result can therefore
 * leave the settings partly updated. Layer names are resolved through the LayerTable passed in,
 * which must already know them.
 */
#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
  // Layers outside the table are ignored silently. Both directions are written below: separating 2
  // and 5 clears bit 5 of entry 2 and bit 2 of entry 5.
  if (a < 0 || b < 0 || a >= LayerTable::kCount || b >= LayerTable::kCount) return;
  if (collide) {
    collides[a] |= 1u << b;
    collides[b] |= 1u << a;
  } else {
    collides[a] &= ~(1u << b);
    collides[b] &= ~(1u << a);
  }
}

bool PhysicsSettings::Load(const std::filesystem::path& file, const LayerTable& layers) {
  std::ifstream in(file);
  // Exceptions are off, so bad input yields a discarded value. A file that cannot be opened reads
  // as empty and ends up there too.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("{}: not a JSON object", file.string());
    return false;
  }
  bool ok = true;
  auto fail = [&](const std::string& what) {
    Log::Error("{}: {}", file.string(), what);
    ok = false;
  };
  if (auto it = j.find("gravity"); it != j.end()) {
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
        (*it)[2].is_number())
      gravity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    else
      fail("'gravity' must be three numbers");
  }
  auto number = [&](const char* key, float& out) {
    if (auto it = j.find(key); it != j.end()) {
      if (it->is_number())
        out = it->get<float>();
      else
        fail(std::string("'") + key + "' must be a number");
    }
  };
  number("sleepThreshold", sleepThreshold);
  number("defaultFriction", defaultFriction);
  number("defaultBounciness", defaultBounciness);
  if (auto it = j.find("solverIterations"); it != j.end()) {
    // A value written as 8.0 is a float to the parser and is refused.
    if (it->is_number_integer() && it->get<int>() > 0)
      solverIterations = it->get<int>();
    else
      fail("'solverIterations' must be a positive whole number");
  }
  if (auto it = j.find("queriesHitTriggers"); it != j.end()) {
    if (it->is_boolean())
      queriesHitTriggers = it->get<bool>();
    else
      fail("'queriesHitTriggers' must be true or false");
  }
  if (auto it = j.find("ignoredLayerPairs"); it != j.end()) {
    if (!it->is_array()) {
      fail("'ignoredLayerPairs' must be an array of [layer, layer] pairs");
    } else {
      for (const auto& pair : *it) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          fail("each ignored pair must be two layer names");
          continue;
        }
        int a = layers.NameToLayer(pair[0].get<std::string>()),
            b = layers.NameToLayer(pair[1].get<std::string>());
        if (a < 0 || b < 0) {
          fail("unknown layer in pair [" + pair[0].get<std::string>() + ", " + pair[1].get<std::string>() +
               "]");
          continue;
        }
        // Pairs are only ever switched off here, so those ignored before loading stay ignored.
        SetLayersCollide(a, b, false);
      }
    }
  }
  return ok;
}

}  // namespace engine
