#pragma once
// Every model the game ships, by asset name, and the generator's entry points.

#include <functional>
#include <string>
#include <vector>

namespace vardosk::models {

struct ModelRecipe {
  std::string name;                    // file name without ".glb"
  std::function<std::string()> build;  // the .glb bytes
};

const std::vector<ModelRecipe>& AllModels();

// Writes every model into `folder`; returns the number of files whose bytes changed.
int WriteAll(const std::string& folder);

// Per family (Soldier.cpp, Weapons.cpp, Items.cpp, Props.cpp).
std::string BuildSoldier(bool squad);
std::string BuildWeapon(const std::string& name);
std::string BuildItem(const std::string& name);
std::string BuildProp(const std::string& name);

}  // namespace vardosk::models
