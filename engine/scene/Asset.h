#pragma once
// Assets are run-long objects owned by the asset database and shared by reference; a raw pointer
// to one is safe for the life of the world.
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;

class Asset : public Object {
 public:
  // Path under the assets folder without extension ("Resources/Configs/OVAds").
  const std::string& AssetPath() const { return assetPath; }
  void SetAssetPath(std::string value) { assetPath = std::move(value); }
  // Called once after a data file's fields were loaded (".asset" files of any asset type).
  virtual void OnLoaded() {}
  // A named part of this asset ("Soldier#Walk": the clip Walk of the model Soldier); null by default.
  virtual Asset* SubAsset(std::string_view /*name*/) { return nullptr; }

 private:
  std::string assetPath;
};

// A typed record of tunables (".asset" JSON files). Subclasses list their fields with Fields().
// May carry run-time state; reset it where the game says so.
class DataAsset : public Asset {};

// Text or bytes (".txt", ".csv", ".json", ".bytes").
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string content = {}) : content(std::move(content)) {}
  const std::string& Text() const { return content; }

 private:
  std::string content;
};

// An object tree kept as a template (".prefab" JSON). It belongs to no scene: no hook ever runs
// on it; Instantiate makes live copies.
class Prefab : public Asset {
 public:
  explicit Prefab(std::unique_ptr<GameObject> root);
  ~Prefab() override;
  GameObject& Root() const { return *root; }

 private:
  std::unique_ptr<GameObject> root;
};

}  // namespace engine
