/*
 * Keeps one list that pairs each asset name with a function producing that model's bytes, and
 * writes the results to disk. The list is made on first use, but a model is built only when its
 * function runs, which WriteAll does in list order. Each result is compared with the file already
 * in place, so unchanged files stay untouched.
 */
#include "tools/models/Models.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vardosk::models {

const std::vector<ModelRecipe>& AllModels() {
  static const std::vector<ModelRecipe> all = [] {
    std::vector<ModelRecipe> list;
    list.push_back({"Soldier", [] { return BuildSoldier(false); }});
    list.push_back({"SquadSoldier", [] { return BuildSoldier(true); }});
    for (const char* name :
         {"ARK7", "Breacher12", "Falcon45", "Longbow", "P9", "Scorpion", "Tanto", "Knife", "Grenade"}) {
      list.push_back({name, [n = std::string(name)] { return BuildWeapon(n); }});
    }
    for (const char* name : {"AmmoBox", "Medkit", "GrenadePickup", "Bomb"}) {
      list.push_back({name, [n = std::string(name)] { return BuildItem(n); }});
    }
    for (const char* name : {"Crate", "Barrel", "Wall", "Container", "Fence", "Ladder", "Door", "Sandbags",
                             "Hut", "Tank", "Pipe", "Crane"}) {
      list.push_back({name, [n = std::string(name)] { return BuildProp(n); }});
    }
    return list;
  }();
  return all;
}

int WriteAll(const std::string& folder) {
  std::filesystem::create_directories(folder);
  int changed = 0;
  for (const auto& recipe : AllModels()) {
    const std::string bytes = recipe.build();
    const auto path = std::filesystem::path(folder) / (recipe.name + ".glb");
    std::ifstream in(path, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file can't be read and leaves old empty, so it differs from a real model and is
    // written and counted.
    if (old == bytes) continue;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ++changed;
  }
  return changed;
}

}  // namespace vardosk::models
