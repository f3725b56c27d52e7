#pragma once
// Game and real time of the current world. The clock is kept in integer ticks so nothing drifts;
// the API hands out seconds as float, as the game expects.
#include <cstdint>
#include <functional>

namespace engine {

using Ticks = int64_t;
// 30 MHz: 1/60 s (500 000 ticks) and the 0.02 s physics step (600 000 ticks) are both whole.
inline constexpr Ticks kTicksPerSecond = 30'000'000;
inline constexpr Ticks SecondsToTicks(double s) {
  return static_cast<Ticks>(s * kTicksPerSecond + (s >= 0 ? 0.5 : -0.5));
}
inline constexpr double TicksToSeconds(Ticks t) { return static_cast<double>(t) / kTicksPerSecond; }

// Source of real time for a world.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Ticks Now() = 0;
};

// Real time from the steady clock.
class SteadyClock : public Clock {
 public:
  SteadyClock();
  Ticks Now() override;

 private:
  int64_t startNs;
};

// Advances by a fixed amount every frame (headless runs and tests): deterministic and as fast as
// the CPU allows.
class SteppedClock : public Clock {
 public:
  explicit SteppedClock(Ticks step = kTicksPerSecond / 60) : step(step) {}
  Ticks Now() override { return now; }
  void Advance() { now += step; }
  void Advance(Ticks by) { now += by; }
  void SetStep(Ticks value) { step = value; }
  Ticks Step() const { return step; }

 private:
  Ticks now = 0;
  Ticks step;
};

struct TimeState {
  Ticks realNow = 0;        // real time since start-up
  Ticks unscaledDelta = 0;  // this frame, clamped to maximumDelta
  Ticks scaledDelta = 0;
  Ticks gameTime = 0;  // scaled, start of this frame (advanced by each physics step inside one)
  Ticks unscaledTime = 0;
  Ticks fixedTime = 0;
  Ticks fixedDelta = SecondsToTicks(0.02);
  Ticks maximumDelta = kTicksPerSecond / 3;
  Ticks physicsAccumulator = 0;
  double timeScale = 1.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = -1;  // window loop pacing; -1 as fast as the display allows
  bool runInBackground = false;
};

// Static access to the current world's time.
namespace Time {
float DeltaTime();  // inside a physics step: the fixed step
float UnscaledDeltaTime();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float TimeScale();
void SetTimeScale(float scale);  // negative values are taken as 0
float GameTime();                // seconds of scaled time since start-up
double GameTimeAsDouble();
float UnscaledTime();
float FixedTime();
float RealtimeSinceStartup();
int FrameCount();
bool InFixedTimeStep();
float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
}  // namespace Time

}  // namespace engine
