#pragma once
// Assets by name over the assets folder. Names are paths under the folder without extension
// ("Resources/App"); Resources::Load looks under "Resources/". Loads are cached, misses too.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

class World;
class GameObject;
class Component;

class AssetDatabase {
 public:
  // Reads a file into an asset; returns null with `error` set on failure.
  using Loader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, AssetDatabase& db,
                                                      std::string& error)>;

  AssetDatabase(World& world, std::filesystem::path root);
  ~AssetDatabase();

  const std::filesystem::path& Root() const { return root; }
  // Another folder of assets laid over the first (files the build generates); names are paths under
  // each folder, and the main folder's files come first.
  void AddRoot(std::filesystem::path folder);
  World& GetWorld() const { return world; }

  // Registers a loader for a file extension (".png"); later registrations replace earlier ones.
  static void RegisterLoader(const std::string& extension, Loader loader);

  // The asset named `name` that is a T (for GameObject: a prefab's root; for a component: that
  // component on a prefab's root). Null, logged once, when there is none. "Container#Part" names a
  // part of a container asset (Asset::SubAsset: "Models/Soldier#Walk").
  template <class T>
  T* Load(std::string_view name);
  Asset* LoadAny(std::string_view name, const std::function<bool(Asset&)>& accept);
  bool Exists(std::string_view name) const;
  // Every asset name known under a folder prefix (for validation and tools).
  std::vector<std::string> Names(std::string_view prefix = {}) const;
  std::vector<std::filesystem::path> Files(std::string_view name) const;

  // Loads every asset; returns the errors (one line each, naming the file).
  std::vector<std::string> LoadAll();

  // Errors of the last failed load of a name (for tools and tests).
  std::string LastError() const { return lastError; }

  // Rescans the folder (after tools write files).
  void Rescan();

 private:
  Asset* LoadFile(const std::filesystem::path& file, std::string& error);

  World& world;
  std::filesystem::path root;
  std::vector<std::filesystem::path> extraRoots;
  std::map<std::string, std::filesystem::path> rootOf;  // file → the folder it was found in
  std::map<std::string, std::vector<std::filesystem::path>> byName;
  std::unordered_map<std::string, std::unique_ptr<Asset>> loaded;  // by file path
  std::set<std::string> failedFiles;
  std::set<std::string> loading;  // cycle guard
  std::set<std::string> reportedMisses;
  std::string lastError;
};

}  // namespace engine
