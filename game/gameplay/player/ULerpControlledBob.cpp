/*
 * Runs the landing dip as a routine: one loop eases the offset from 0 to the full amount and a
 * second brings it back.
 */
#include "game/gameplay/player/ULerpControlledBob.h"

#include "engine/base/Mathf.h"
#include "engine/scene/Time.h"

namespace Ferrox::Runtime {

engine::Routine ULerpControlledBob::DoBobCycle() {
  if (bobDuration <= 0) {
    m_Offset = 0;
    co_return;
  }
  float t = 0;
  while (t < bobDuration) {
    m_Offset = engine::Mathf::Lerp(0.0f, bobAmount, t / bobDuration);
    t += engine::Time::DeltaTime();
    co_await engine::Wait::FixedStep();
  }
  t = 0;
  while (t < bobDuration) {
    m_Offset = engine::Mathf::Lerp(bobAmount, 0.0f, t / bobDuration);
    t += engine::Time::DeltaTime();
    co_await engine::Wait::FixedStep();
  }
  // The loop exits before sampling the end point, so zero is set explicitly.
  m_Offset = 0;
}

}  // namespace Ferrox::Runtime
