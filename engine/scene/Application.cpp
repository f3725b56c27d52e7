/*
 * Forwards application settings to the current world, which holds them. Without a world the
 * getters fall back to fixed defaults and the setters do nothing.
 */
#include "engine/scene/Application.h"

#include "engine/scene/World.h"

namespace engine::Application {

int TargetFrameRate() {
  World* w = World::Current();
  return w ? w->GetTime().targetFrameRate : -1;
}

void SetTargetFrameRate(int framesPerSecond) {
  // Zero and negative rates are all stored as -1.
  if (World* w = World::Current()) w->GetTime().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool RunInBackground() {
  World* w = World::Current();
  return w && w->GetTime().runInBackground;
}

void SetRunInBackground(bool value) {
  if (World* w = World::Current()) w->GetTime().runInBackground = value;
}

void Quit() {
  if (World* w = World::Current()) w->RequestQuit();
}

bool IsHeadless() {
  World* w = World::Current();
  // Having no world counts as headless too.
  return !w || w->Stepped() != nullptr;
}

}  // namespace engine::Application
