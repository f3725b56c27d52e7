#pragma once
// The landing bob: a downward camera offset that dips and recovers over twice the duration.
#include "engine/scene/Routine.h"

namespace Ferrox::Runtime {

class ULerpControlledBob {
 public:
  virtual ~ULerpControlledBob() = default;
  virtual engine::Routine DoBobCycle();
  float GetOffset() const { return m_Offset; }

  float GetBobDuration() const { return bobDuration; }
  void SetBobDuration(float v) { bobDuration = v; }
  float GetBobAmount() const { return bobAmount; }
  void SetBobAmount(float v) { bobAmount = v; }
  // A stopped cycle would leave the camera low.
  void ResetOffset() { m_Offset = 0; }

  template <class V>
  void Fields(V& v) {
    v("bobDuration", bobDuration);
    v("bobAmount", bobAmount);
  }

 private:
  float bobDuration = 0.2f;  // s, each half
  float bobAmount = 0.1f;    // m
  float m_Offset = 0;
};

}  // namespace Ferrox::Runtime
