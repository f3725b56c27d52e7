#pragma once
// A loaded scene: the owner of its root objects, in order.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
 public:
  Scene(World& world, std::string name, std::string path, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name; }
  const std::string& Path() const { return path; }
  int BuildIndex() const { return buildIndex; }
  // Loaded scenes run hooks; a scene being built for activation is not loaded yet.
  bool IsLoaded() const { return loaded; }
  World& GetWorld() const { return world; }

  int RootCount() const { return static_cast<int>(roots.size()); }
  std::vector<GameObject*> GetRootGameObjects() const;
  GameObject* FindRoot(std::string_view name) const;
  // "Root/Child/Grandchild" from the roots of this scene.
  GameObject* FindPath(std::string_view path) const;

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class ObjectJson;

  void AddRoot(std::unique_ptr<GameObject> object, int index = -1);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);

  World& world;
  std::string name;
  std::string path;
  int buildIndex;
  bool loaded = false;
  std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine
