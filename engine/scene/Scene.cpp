/*
 * Keeps a scene's root objects in order and owns them: AddRoot takes ownership and ReleaseRoot
 * gives it back to the caller. Lookups return plain pointers, or null when nothing matches.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

Scene::Scene(World& world, std::string name, std::string path, int buildIndex)
    : world(world), name(std::move(name)), path(std::move(path)), buildIndex(buildIndex) {}

// Defined here because destroying the roots needs the complete GameObject type, which the header
// only declares.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots.size());
  for (auto& r : roots) out.push_back(r.get());
  return out;
}

GameObject* Scene::FindRoot(std::string_view rootName) const {
  for (auto& r : roots)
    if (r->Name() == rootName) return r.get();
  return nullptr;
}

// "/A/B/C" drops the slash, finds root "A" and asks its transform for "B/C". With two roots named
// "A", only the first is searched.
GameObject* Scene::FindPath(std::string_view p) const {
  while (!p.empty() && p.front() == '/') p.remove_prefix(1);
  size_t slash = p.find('/');
  GameObject* root = FindRoot(p.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  Transform* t = root->transform().Find(p.substr(slash + 1));
  return t ? &t->gameObject() : nullptr;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object, int index) {
  object->scene = this;
  if (index < 0 || index > RootCount())
    roots.push_back(std::move(object));
  else
    roots.insert(roots.begin() + index, std::move(object));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* object) {
  // From the back: unloading and teardown release the last root first.
  auto it = std::find_if(roots.rbegin(), roots.rend(), [&](const auto& p) { return p.get() == object; });
  if (it == roots.rend()) return nullptr;
  auto owned = std::move(*it);
  // Converts the reverse iterator to a forward one on the same element: for the last of three
  // roots, this is begin() + 2.
  roots.erase(std::next(it).base());
  return owned;
}

}  // namespace engine
