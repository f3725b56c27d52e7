#pragma once
// Delivers a stand-in SDK's callbacks on the main thread, once per frame in the input phase of the
// current world, when the real time they are due has come (as a real SDK reports on the main thread
// some time after a call, never inside it).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

class World;

class SdkScheduler {
 public:
  SdkScheduler() = default;
  SdkScheduler(const SdkScheduler&) = delete;
  SdkScheduler& operator=(const SdkScheduler&) = delete;

  // Runs `action` at the first frame at least `seconds` of real time from now (0: the next frame).
  void After(float seconds, std::function<void()> action);
  // Runs what is due; the frame hook calls it, tests may too.
  void Tick();
  // Real time since start-up of the current world; 0 without one.
  static double Now();
  bool Idle() const { return items.empty(); }
  void Clear() { items.clear(); }

 private:
  void Attach();

  struct Item {
    double due;
    std::uint64_t order;
    std::function<void()> action;
  };
  std::vector<Item> items;
  std::uint64_t nextOrder = 0;
  World* attached = nullptr;  // compared only, never followed: cleared when that world goes
  Subscription frameHook;
  Subscription worldGone;
};

}  // namespace engine
