/*
 * Holds the tunable ranges and the running state of a head bob whose sideways and vertical motion
 * read the same curve. Initialize captures the camera's resting position and the curve's end time;
 * each DoHeadBob call returns the resting x and y plus the sampled offsets, and only then moves
 * the phases on.
 */
#pragma once
// The walking head bob: the camera follows a curve sideways and up, cycling with the speed.
#include "engine/anim/AnimationCurve.h"
#include "engine/base/Vector3.h"

namespace engine {
class Transform;
}

namespace Ferrox::Runtime {

class UCurveControlledBob {
 public:
  virtual ~UCurveControlledBob() = default;
  virtual void Initialize(engine::Transform* camera);
  // The camera's local position for this step; speed in m/s.
  virtual engine::Vector3 DoHeadBob(float speed);
  // Keys (0,0) (0.5,1) (1,0) (1.5,-1) (2,0), flat tangents.
  static engine::AnimationCurve SinCurve();

  float GetHorizontalBobRange() const { return horizontalBobRange; }
  void SetHorizontalBobRange(float v) { horizontalBobRange = v; }
  float GetVerticalBobRange() const { return verticalBobRange; }
  void SetVerticalBobRange(float v) { verticalBobRange = v; }
  float GetVerticaltoHorizontalRatio() const { return verticaltoHorizontalRatio; }
  void SetVerticaltoHorizontalRatio(float v) { verticaltoHorizontalRatio = v; }
  float GetBobBaseInterval() const { return bobBaseInterval; }
  void SetBobBaseInterval(float v) { bobBaseInterval = v; }
  float GetCyclePositionX() const { return m_CyclePositionX; }
  float GetCyclePositionY() const { return m_CyclePositionY; }
  float GetTime() const { return m_Time; }
  const engine::Vector3& GetOriginalCameraPosition() const { return m_OriginalCameraPosition; }

  template <class V>
  void Fields(V& v) {
    v("horizontalBobRange", horizontalBobRange);
    v("verticalBobRange", verticalBobRange);
    v("verticaltoHorizontalRatio", verticaltoHorizontalRatio);
    v("bobBaseInterval", bobBaseInterval);
    v("bobcurve", bobcurve);
  }

 private:
  float horizontalBobRange = 0.1f;  // m
  float verticalBobRange = 0.1f;    // m
  // Scales the vertical phase's advance, so 2 gives two vertical cycles for each sideways one.
  float verticaltoHorizontalRatio = 1;
  // At speed 3 and interval 3 a phase moves 1 per second, so the default curve repeats every 2
  // seconds.
  float bobBaseInterval = 3;
  engine::AnimationCurve bobcurve = SinCurve();
  float m_CyclePositionX = 0;
  float m_CyclePositionY = 0;
  // Period at which both phases wrap; stays 0 until Initialize runs.
  float m_Time = 0;
  engine::Vector3 m_OriginalCameraPosition;
};

}  // namespace Ferrox::Runtime
