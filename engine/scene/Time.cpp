/*
 * Answers the static time queries from the TimeState of the current world, turning integer ticks
 * into seconds only on the way out. The setters write into the same state, which the world's frame
 * loop reads when it next advances time and runs physics steps. SteadyClock supplies real time
 * counted from its own construction.
 */
#include "engine/scene/Time.h"

#include <algorithm>
#include <chrono>

#include "engine/scene/World.h"

namespace engine {

namespace {
int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
TimeState& T() {
  static TimeState none;  // read when no world exists: all zero
  World* w = World::Current();
  return w ? w->GetTime() : none;
}
float Sec(Ticks t) { return static_cast<float>(TicksToSeconds(t)); }
}  // namespace

SteadyClock::SteadyClock() : startNs(SteadyNs()) {}
// One second is 1 000 000 000 ns, and times 3 / 100 that gives 30 000 000 ticks. Multiplying first
// keeps the fraction until the final division.
Ticks SteadyClock::Now() {
  // ns → ticks: 30 ticks per microsecond = 3 per 100 ns.
  return (SteadyNs() - startNs) * 3 / 100;
}

namespace Time {
float DeltaTime() {
  auto& t = T();
  return t.inFixedStep ? Sec(t.fixedDelta) : Sec(t.scaledDelta);
}
float UnscaledDeltaTime() { return Sec(T().unscaledDelta); }
float FixedDeltaTime() { return Sec(T().fixedDelta); }
// Zero or negative input becomes one tick, so the physics loop has a positive amount to subtract
// from its accumulator.
void SetFixedDeltaTime(float seconds) { T().fixedDelta = std::max<Ticks>(1, SecondsToTicks(seconds)); }
float TimeScale() { return static_cast<float>(T().timeScale); }
void SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
float GameTime() { return Sec(T().gameTime); }
double GameTimeAsDouble() { return TicksToSeconds(T().gameTime); }
float UnscaledTime() { return Sec(T().unscaledTime); }
float FixedTime() { return Sec(T().fixedTime); }
float RealtimeSinceStartup() { return Sec(T().realNow); }
int FrameCount() { return static_cast<int>(T().frameCount); }
bool InFixedTimeStep() { return T().inFixedStep; }
float MaximumDeltaTime() { return Sec(T().maximumDelta); }
void SetMaximumDeltaTime(float seconds) { T().maximumDelta = std::max<Ticks>(1, SecondsToTicks(seconds)); }
}  // namespace Time

}  // namespace engine
