#pragma once
// Puts resource prefabs into the level when it loads (the player, the level's screens). A missing
// prefab is skipped with a warning, so a level still loads while its parts are being made.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

class LevelPrefabs : public engine::Behaviour {
 public:
  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("_prefabs", _prefabs);
    v("_fallbacks", _fallbacks);
  }

 private:
  std::vector<std::string> _prefabs;  // resource names ("Gameplay/Player/FPPlayer")
  // Child paths of objects kept inactive and switched on when the prefab at the same index is missing.
  std::vector<std::string> _fallbacks;
};
