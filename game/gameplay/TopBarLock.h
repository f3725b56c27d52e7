#pragma once
// Freezes the coin display of every top bar while a level pays its reward: the level locks it before
// paying and the end screen unlocks it when its reward animation ends, so the balance then counts up
// to the new amount. One lock for the whole program; the menu releases it whenever it shows, so a
// level left early never leaves a frozen balance behind.
#include <optional>

#include "game/core/App.h"

class TopBarLock {
 public:
  static bool Locked() { return locked; }
  // Locking twice keeps the first snapshot.
  static void SetLocked(bool value) {
    if (value == locked) return;
    locked = value;
    if (value) {
      auto* user = OVFramework::Framework::App::IsVaild() ? OVFramework::Framework::App::User() : nullptr;
      snapshot = user ? user->SoftCurrency() : 0;
    } else {
      snapshot.reset();
    }
    dirty = true;
  }
  // The balance shown while locked.
  static std::optional<int> LockedSoftCurrency() { return snapshot; }
  // Set by every change; a top bar refreshes on the next frame.
  static bool TakeDirty() {
    bool d = dirty;
    dirty = false;
    return d;
  }
  static bool Dirty() { return dirty; }

 private:
  static inline bool locked = false;
  static inline bool dirty = false;
  static inline std::optional<int> snapshot;
};
