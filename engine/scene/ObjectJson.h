#pragma once
// Object trees from JSON (scenes and prefabs).
//
//   { "name": "Player", "tag": "Player", "layer": "Player", "active": true, "static": false,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Health", "enabled": true, "maximum": 100, "target": "Body/Head" } ],
//     "children": [ ... ] }
//
// An object may instead instance a prefab: { "prefab": "Resources/Enemy", "name": "Enemy 1",
// "position": [...], "overrides": { "Health": { "maximum": 50 } } }.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;
class GameObject;
class LoadContext;
class Scene;
class World;

class ObjectJson {
 public:
  // Builds the objects of a JSON array into `scene` (not yet loaded: no hooks run) and resolves
  // references against the scene's roots. Returns false when ctx collected errors.
  static bool BuildScene(const nlohmann::json& objects, Scene& scene, World& world, LoadContext& ctx);

  // Builds one detached tree (a prefab template); references resolve against its root.
  static std::unique_ptr<GameObject> BuildPrefab(const nlohmann::json& root, World& world, LoadContext& ctx);

 private:
  struct Builder;
};

}  // namespace engine
