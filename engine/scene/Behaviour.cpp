/*
 * Keeps a behaviour's enabled flag and checks requests to start or stop its routines, leaving the
 * work that follows to the world. A start needs a world and an object active in its hierarchy;
 * otherwise it logs an error and returns an empty handle.
 */
#include "engine/scene/Behaviour.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Behaviour::~Behaviour() {
  // The world stops routines and unlists the behaviour before deleting it; this covers
  // components deleted with an object that never reached a world.
  for (auto& entry : routines) {
    // Entries are shared, so one may outlive this object and must not keep pointing at it.
    entry->owner = nullptr;
    // Frames of a routine that is being resumed are still in use, so such an entry is only marked
    // stopped.
    if (!entry->resuming) entry->DestroyFrames();
    entry->stopped = true;
  }
}

void Behaviour::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (World* world = gameObject().GetWorld()) world->OnBehaviourEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled && gameObject().ActiveInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  World* world = gameObject().GetWorld();
  if (!world) world = World::Current();
  if (!world) {
    Log::Error("StartRoutine on '{}' without a world", Name());
    return {};
  }
  if (!gameObject().ActiveInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '{}' is inactive", Name());
    return {};
  }
  return world->StartRoutine(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  auto entry = handle.Entry();
  // A handle to another behaviour's routine, or to a finished one, is ignored.
  if (!entry || entry->owner != this || entry->Finished()) return;
  if (entry->world) entry->world->StopRoutine(*entry);
}

void Behaviour::StopAllRoutines() {
  if (World* world = gameObject().GetWorld()) world->StopRoutinesOf(*this);
}

int Behaviour::RunningRoutineCount() const {
  return static_cast<int>(
      std::count_if(routines.begin(), routines.end(), [](const auto& e) { return !e->Finished(); }));
}

}  // namespace engine
