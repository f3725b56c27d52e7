/*
 * Answers the time from a replaceable source or, when none is set, the device clock; readers and
 * SetSource share that source under one mutex.
 */
#include "game/core/AppDateTime.h"

#include <mutex>

namespace OVFramework::Core {

namespace {

std::mutex& SourceLock() {
  static std::mutex lock;
  return lock;
}

AppDateTime::Source& CurrentSource() {
  static AppDateTime::Source source;
  return source;
}

}  // namespace

DateTime AppDateTime::UtcNow() {
  Source source;
  {
    // Only the copy is made under the lock; the source runs after release, so one that calls
    // SetSource does not deadlock.
    std::lock_guard guard(SourceLock());
    source = CurrentSource();
  }
  if (!source) return DateTime::SystemUtcNow();
  return DateTime::SpecifyKind(source(), DateTimeKind::Utc);
}

DateTime AppDateTime::LocalNow() { return UtcNow().ToLocalTime(); }

void AppDateTime::SetSource(Source source) {
  std::lock_guard guard(SourceLock());
  CurrentSource() = std::move(source);
}

}  // namespace OVFramework::Core
