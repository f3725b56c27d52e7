#pragma once
// Project physics settings (assets/Settings/Physics.json): gravity, which layers collide, and
// contact defaults.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/base/Vector3.h"
#include "engine/scene/Layers.h"

namespace engine {

struct PhysicsSettings {
  Vector3 gravity = {0, -9.81f, 0};
  bool queriesHitTriggers = true;
  float sleepThreshold = 0.005f;  // mass-normalised kinetic energy (m²/s²) under which bodies sleep
  int solverIterations = 10;
  // Contacts of colliders without a material.
  float defaultFriction = 0.6f;
  float defaultBounciness = 0.0f;
  // collides[a] bit b: layers a and b collide. Kept symmetric.
  std::array<uint32_t, LayerTable::kCount> collides;

  PhysicsSettings() { collides.fill(~0u); }

  bool LayersCollide(int a, int b) const {
    return a < 0 || b < 0 || a >= LayerTable::kCount || b >= LayerTable::kCount || ((collides[a] >> b) & 1u);
  }
  void SetLayersCollide(int a, int b, bool collide);

  // Reads the JSON file; unknown layer names and malformed values are errors (logged, returns false)
  // and leave the rest of the settings as read.
  bool Load(const std::filesystem::path& file, const LayerTable& layers);
};

}  // namespace engine
