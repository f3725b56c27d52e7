#pragma once
// One level cell of the campaign map.
#include "game/model/RegionData.h"

class LevelData {
 public:
  LevelData(RegionData* region, int level) : region(region), level(level) {}
  RegionData* Region() const { return region; }
  int Level() const { return level; }
  bool IsCurrent() const { return region && region->CurrentLevel() == level; }
  bool IsSelected() const { return region && region->SelecetdLevel() == level; }
  bool IsLocked() const { return !region || region->CurrentLevel() < level; }

 private:
  RegionData* region;
  int level;  // 0-based in the region
};
