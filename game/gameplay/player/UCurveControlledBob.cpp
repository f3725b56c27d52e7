/*
 * Samples one curve at two separate phases to build a camera offset, then advances both phases by
 * frame time and speed. Initialize has to run first, since it supplies the rest position and the
 * loop length.
 */
#include "game/gameplay/player/UCurveControlledBob.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Ferrox::Runtime {

engine::AnimationCurve UCurveControlledBob::SinCurve() {
  return engine::AnimationCurve(
      {{0.0f, 0.0f, 0, 0}, {0.5f, 1.0f, 0, 0}, {1.0f, 0.0f, 0, 0}, {1.5f, -1.0f, 0, 0}, {2.0f, 0.0f, 0, 0}});
}

void UCurveControlledBob::Initialize(engine::Transform* camera) {
  if (camera) m_OriginalCameraPosition = camera->LocalPosition();
  m_Time = bobcurve.Length() > 0 ? bobcurve.EndTime() : 0;
}

engine::Vector3 UCurveControlledBob::DoHeadBob(float speed) {
  float x = m_OriginalCameraPosition.x + bobcurve.Evaluate(m_CyclePositionX) * horizontalBobRange;
  float y = m_OriginalCameraPosition.y + bobcurve.Evaluate(m_CyclePositionY) * verticalBobRange;
  // A zero interval freezes both phases instead of dividing by zero.
  if (bobBaseInterval != 0) {
    float advance = engine::Time::DeltaTime() * speed / bobBaseInterval;
    m_CyclePositionX += advance;
    m_CyclePositionY += advance * verticaltoHorizontalRatio;
  }
  // Subtracting keeps the overshoot: with the default period of 2, a phase of 2.1 wraps to 0.1.
  if (m_CyclePositionX > m_Time) m_CyclePositionX -= m_Time;
  if (m_CyclePositionY > m_Time) m_CyclePositionY -= m_Time;
  return {x, y, 0};
}

}  // namespace Ferrox::Runtime
