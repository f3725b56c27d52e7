#pragma once
// One row of a level's spawn packs: the enemy templates for levels in (MinLvl, MaxLvl].
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

struct EnemySpawnPack {
  int _minLvl = 0;                                               // exclusive
  int _maxLvl = 0;                                               // inclusive
  std::vector<engine::Ref<engine::GameObject>> _spawnPacks;      // enemy templates
  std::vector<engine::Ref<engine::GameObject>> _teamSpawnPacks;  // copied at start, never spawned
  // Wave pace of the levels of this row; 0 keeps the level controller's own.
  int _maxAliveEnemies = 0;
  float _spawnInterval = 0;  // seconds

  int MinLvl() const { return _minLvl; }
  int MaxLvl() const { return _maxLvl; }
  bool Matches(int level) const { return _minLvl < level && level <= _maxLvl; }
  const std::vector<engine::Ref<engine::GameObject>>& SpawnPacks() const { return _spawnPacks; }
  const std::vector<engine::Ref<engine::GameObject>>& TeamPacks() const { return _teamSpawnPacks; }

  template <class V>
  void Fields(V& v) {
    v("_minLvl", _minLvl);
    v("_maxLvl", _maxLvl);
    v("_spawnPacks", _spawnPacks);
    v("_teamSpawnPacks", _teamSpawnPacks);
    v("_maxAliveEnemies", _maxAliveEnemies);
    v("_spawnInterval", _spawnInterval);
  }
};
