/*
 * Awake drops the world's old navmesh and Start then loads this level's, with the agent radius and
 * walkable layers set on the component.
 */
#include "game/gameplay/level/LevelNavMesh.h"

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/level/NavMeshLevel.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

// The world's mesh belongs to no scene: drop the last level's before anything of this one asks.
void LevelNavMesh::Awake() {
  if (engine::World* world = gameObject().GetWorld()) engine::NavMesh::SetData(*world, nullptr);
}

void LevelNavMesh::Start() {
  engine::World* world = gameObject().GetWorld();
  if (!world) return;
  engine::NavMeshCache cache(engine::DataFolder::Path() / "NavMesh");
  engine::NavMeshBuildSettings settings;
  settings.agentRadius = _agentRadius;
  engine::Scene* scene = gameObject().GetScene();
  // The scene's name is passed with the cache; an object outside a scene uses "Level" instead.
  auto data =
      engine::NavMeshLevel::Load(*world, cache, scene ? scene->Name() : "Level", _walkableLayers, settings);
  // Null leaves Baked() false and logs an error, but the level carries on.
  baked = data != nullptr;
  if (!baked) engine::Log::Error("The level has no walkable ground for a navmesh");
}
