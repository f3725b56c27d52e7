#pragma once

namespace OVFramework::Utilities {

class LinearUtilities {
 public:
  // The linear map sending inA to outA and inB to outB.
  static float LinearTranfer(float value, float inA, float inB, float outA, float outB) {
    return ((value - inB) * outA + (inA - value) * outB) / (inA - inB);
  }
};

}  // namespace OVFramework::Utilities
