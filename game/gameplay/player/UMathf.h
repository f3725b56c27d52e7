#pragma once
// Small math helpers of the gameplay package. Positions are in the xz plane at the centre's height.
#include "engine/base/Vector3.h"

namespace Ferrox::Utility {

class UMathf {
 public:
  static engine::Vector3 RandomPositionInCircle(const engine::Vector3& center, float radius);
  // `lenght` along z, `weight` (the width) along x.
  static engine::Vector3 RandomPositionInRectangle(const engine::Vector3& center, float lenght, float weight);
  // value as a percentage of maxValue; 0 when maxValue is 0.
  static float GetPersent(float value, float maxValue);
  static bool Approximately(float a, float b, float tolerance);
  static float Loop(float value, float min, float max);
  // value rounded to a multiple of 1/part (halves to even); value itself when part is 0.
  static float AllocatePart(float value, float part);
  static bool InRange(float value, float min, float max);
  static bool IsDivisble(int x, int n);
};

}  // namespace Ferrox::Utility
