/*
 * Forwards the free object calls to the current world and walks the object trees of loaded scenes
 * for the type searches. The world is looked up on every forwarded call; without one, an error is
 * logged, nothing else happens, and the Instantiate forms return null. The tree walk instead takes
 * its world as an argument.
 */
#include "engine/scene/Objects.h"

#include "engine/base/Log.h"
#include "engine/scene/TypeRegistration.h"

namespace engine {

namespace {
World* Need(const char* what) {
  World* w = World::Current();
  if (!w) Log::Error("{} without a world", what);
  return w;
}
}  // namespace

GameObject* Instantiate(const GameObject& original) {
  World* w = Need("Instantiate");
  return w ? w->Instantiate(original, nullptr, false) : nullptr;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  World* w = Need("Instantiate");
  return w ? w->Instantiate(original, parent, worldPositionStays) : nullptr;
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  World* w = Need("Instantiate");
  return w ? w->Instantiate(original, position, rotation, parent) : nullptr;
}

void Destroy(Object* object, float delaySeconds) {
  if (World* w = Need("Destroy")) w->Destroy(object, delaySeconds);
}

void DestroyImmediate(Object* object) {
  if (World* w = Need("DestroyImmediate")) w->DestroyImmediate(object);
}

void DontDestroyOnLoad(Object* object) {
  if (World* w = Need("DontDestroyOnLoad")) w->DontDestroyOnLoad(object);
}

namespace detail {
// Depth-first with an explicit stack, parents before children. Roots are pushed in reverse so the
// first one pops first: roots A (children B, C) and D are visited as A, B, C, D.
void CollectAll(World& world, bool includeInactive, const std::function<void(GameObject&)>& visit) {
  std::vector<GameObject*> stack;
  for (Scene* scene : world.LoadedScenes()) {
    auto roots = scene->GetRootGameObjects();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      // Skipping here also skips the whole subtree, since the children are never pushed.
      if (!includeInactive && !g->ActiveInHierarchy()) continue;
      visit(*g);
      for (int i = g->transform().ChildCount() - 1; i >= 0; --i)
        stack.push_back(&g->transform().GetChild(i)->gameObject());
    }
  }
}
}  // namespace detail

void RegisterSceneTypes() { RegisterType<Transform>("Transform"); }

}  // namespace engine
