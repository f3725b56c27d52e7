/*
 * Holds callbacks until they are due: queuing one hooks Tick into the current world's input phase,
 * and Tick runs the due ones in order of time.
 */
#include "engine/sdk/SdkScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/World.h"

namespace engine {

double SdkScheduler::Now() {
  World* world = World::Current();
  return world ? TicksToSeconds(world->GetTime().realNow) : 0.0;
}

void SdkScheduler::Attach() {
  World* world = World::Current();
  if (!world || world == attached) return;
  attached = world;
  frameHook = world->AddPhaseHandler(FramePhase::Input, [this] { Tick(); });
  // Pending callbacks are dropped with their world, and clearing the pointer lets the next queued
  // one hook into a new world.
  worldGone = world->destroying.Subscribe([this] {
    attached = nullptr;
    frameHook.Release();  // the world's lists go with it
    items.clear();
  });
}

void SdkScheduler::After(float seconds, std::function<void()> action) {
  Attach();
  items.push_back({Now() + std::max(0.0f, seconds), nextOrder++, std::move(action)});
}

void SdkScheduler::Tick() {
  double now = Now();
  // Due items leave the list before any runs, because an action may call After and grow `items`;
  // what it adds waits for a later Tick.
  std::vector<Item> due;
  for (auto it = items.begin(); it != items.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = items.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& item : due) {
    try {
      item.action();
    } catch (const std::exception& e) {
      Log::Error("SDK stand-in callback failed: {}", e.what());
    }
  }
}

}  // namespace engine
