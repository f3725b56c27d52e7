/*
 * Defines Prefab's special members where GameObject is complete, as deleting it requires.
 */
#include "engine/scene/Asset.h"

#include "engine/scene/GameObject.h"

namespace engine {

Prefab::Prefab(std::unique_ptr<GameObject> root) : root(std::move(root)) {}
Prefab::~Prefab() = default;

}  // namespace engine
