/*
 * Runs coroutines as frame-stepped routines. StartRoutine shares one entry between the world's
 * list and the owner's list and runs the body to its first wait; each wait then records its kind,
 * a due time or condition, and a stamp of the current frame or phase. The phase functions scan the
 * world's list and hand ready entries to Resume, which continues the innermost coroutine. Ended
 * routines lose their frames and owner at once but stay in the world's list until CompactRoutines.
 */
#include "engine/scene/Routine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {
namespace detail {

RoutineEntry::~RoutineEntry() { DestroyFrames(); }

// `root` is emptied before the frame is destroyed, so a destructor in the frame that leads back
// here can't destroy it twice.
void RoutineEntry::DestroyFrames() {
  // Destroying the root frame destroys the awaited child routines it holds.
  if (root) std::exchange(root, {}).destroy();
  rootPromise = nullptr;
  leaf = {};
  condition = nullptr;
}

std::coroutine_handle<> RoutinePromiseBase::Final::await_suspend(std::coroutine_handle<>) noexcept {
  if (promise->continuation) {
    // The finished child must not stay the leaf; the awaiting routine continues at once in the
    // same resumption. For a root routine the no-op handle returns control to Resume, which then
    // sees root.done().
    if (promise->entry) promise->entry->leaf = promise->continuation;
    return promise->continuation;
  }
  return std::noop_coroutine();
}

// The stamp in `suspendedAt` keeps a wait from ending in the phase pass that began it. Seconds(0)
// in frame 10 is due immediately by `resumeAt`, yet resumes in frame 11 at the earliest.
void SetWait(RoutineEntry* e, WaitKind kind, float seconds) {
  e->wait = kind;
  World& w = *e->world;
  TimeState& t = w.GetTime();
  switch (kind) {
    case WaitKind::Seconds:
      e->resumeAt = t.gameTime + SecondsToTicks(seconds);
      e->suspendedAt = t.frameCount;
      break;
    case WaitKind::RealSeconds:
      e->resumeAt = t.realNow + SecondsToTicks(seconds);
      e->suspendedAt = t.frameCount;
      break;
    case WaitKind::FixedStep:
      e->suspendedAt = w.FixedPhaseCount();
      break;
    case WaitKind::EndOfFrame:
      e->suspendedAt = w.EndOfFramePhaseCount();
      break;
    default:
      e->suspendedAt = t.frameCount;
      break;
  }
}

void SetCondition(RoutineEntry* e, std::function<bool()> condition) {
  e->wait = WaitKind::Condition;
  e->condition = std::move(condition);
  e->suspendedAt = e->world->GetTime().frameCount;
}

}  // namespace detail

namespace Wait {
ConditionAwaiter For(const AsyncOperation& operation) {
  return {[op = operation] { return op.IsDone(); }};
}
}  // namespace Wait

// ---- The world's scheduler

RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto entry = std::make_shared<detail::RoutineEntry>();
  auto handle = routine.Release();
  handle.promise().entry = entry.get();
  entry->root = handle;
  entry->rootPromise = &handle.promise();
  entry->leaf = handle;
  entry->owner = &owner;
  entry->world = this;
  // Both lists must hold the entry before the first Resume, because the body may already stop
  // itself or start other routines there.
  owner.routines.push_back(entry);
  routines.push_back(entry);
  RoutineHandle result{entry};
  Resume(entry);
  return result;
}

// `entry` may refer to an element of `routines`, which can reallocate when the routine starts
// another one, so only the local copy is used after the resumption.
void World::Resume(const std::shared_ptr<detail::RoutineEntry>& entry) {
  if (entry->Finished() || !entry->leaf) return;
  auto keep = entry;  // the routine may drop the last other reference while it runs
  keep->wait = detail::WaitKind::None;
  keep->condition = nullptr;
  keep->resuming = true;
  keep->leaf.resume();
  keep->resuming = false;
  if (keep->stopped) {
    FinishRoutine(*keep);
    return;
  }
  if (keep->root.done()) {
    keep->done = true;
    auto* promise = keep->rootPromise;
    // An exception in an awaited child is rethrown in its parent, so only one that escaped the
    // root arrives here. It is logged before FinishRoutine because the promise dies with the
    // frame.
    if (promise && promise->exception) {
      try {
        std::rethrow_exception(promise->exception);
      } catch (const std::exception& e) {
        Log::Error("Exception in a routine of '{}': {}", keep->owner ? keep->owner->Name() : "?", e.what());
      } catch (...) {
        Log::Error("Unknown exception in a routine of '{}'", keep->owner ? keep->owner->Name() : "?");
      }
    }
    FinishRoutine(*keep);
  }
}

void World::FinishRoutine(detail::RoutineEntry& entry) {
  entry.DestroyFrames();
  if (Behaviour* owner = entry.owner) {
    // Clearing the owner first makes a repeated call leave the owner's list alone. The world's
    // list is not touched, so the index loops over it stay valid.
    entry.owner = nullptr;
    std::erase_if(owner->routines, [&](const auto& e) { return e.get() == &entry; });
  }
}

void World::StopRoutine(detail::RoutineEntry& entry) {
  if (entry.Finished()) return;
  entry.stopped = true;
  // A routine that stops itself is finished when its resumption returns.
  if (!entry.resuming) FinishRoutine(entry);
}

void World::StopRoutinesOf(Behaviour& owner) {
  auto list = owner.routines;  // StopRoutine edits the owner's list
  for (auto& e : list) StopRoutine(*e);
}

void World::ResumeFrameRoutines() {
  const int64_t frame = time.frameCount;
  // Only routines that were waiting when the phase began; ones started now wait for a later frame.
  const size_t count = routines.size();
  // Indexing rather than iterators, since a resumed routine may append to `routines`.
  for (size_t i = 0; i < count; ++i) {
    detail::RoutineEntry* entry = routines[i].get();
    if (entry->Finished() || entry->resuming || entry->suspendedAt >= frame) continue;
    bool ready = false;
    switch (entry->wait) {
      case detail::WaitKind::NextFrame:
        ready = true;
        break;
      case detail::WaitKind::Seconds:
        ready = time.gameTime >= entry->resumeAt;
        break;
      case detail::WaitKind::RealSeconds:
        ready = time.realNow >= entry->resumeAt;
        break;
      case detail::WaitKind::Condition:
        try {
          ready = !entry->condition || entry->condition();
        } catch (const std::exception& e) {
          Log::Error("Exception in a routine's wait condition of '{}': {}",
                     entry->owner ? entry->owner->Name() : "?", e.what());
          StopRoutine(*entry);
          continue;
        }
        break;
      // FixedStep and EndOfFrame waits are left to ResumeRoutinesWaiting.
      default:
        break;
    }
    if (ready) Resume(routines[i]);
  }
}

// A wait stamped with count 4 is passed over while `phaseCount` is 4 and resumes once it is 5.
void World::ResumeRoutinesWaiting(detail::WaitKind kind, int64_t phaseCount) {
  const size_t count = routines.size();
  for (size_t i = 0; i < count; ++i) {
    const detail::RoutineEntry* entry = routines[i].get();
    if (entry->Finished() || entry->resuming || entry->wait != kind || entry->suspendedAt >= phaseCount)
      continue;
    Resume(routines[i]);
  }
}

// Erasing shifts the indices, so this must not run while one of the resume loops is active.
void World::CompactRoutines() {
  std::erase_if(routines, [](const auto& e) { return e->Finished(); });
}

}  // namespace engine
