#pragma once
// A region's spawn packs as a data asset, shared by the level scenes that name it.
#include <string>
#include <vector>

#include "engine/scene/Asset.h"
#include "game/gameplay/level/EnemySpawnPack.h"

class EnemySpawnPackList : public engine::DataAsset {
 public:
  const std::vector<EnemySpawnPack>& Packs() const { return _packs; }
  const std::string& Region() const { return _region; }

  template <class V>
  void Fields(V& v) {
    v("_region", _region);
    v("_packs", _packs);
  }

 private:
  std::string _region;
  std::vector<EnemySpawnPack> _packs;
};
