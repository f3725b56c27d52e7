#pragma once
// A state's motion blended from several clips by one or two float parameters (speed, direction).
// Children keep one normalised time, so a walk and a run blended together stay in step.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/base/Vector2.h"
#include "engine/scene/FieldJson.h"

namespace engine {

enum class BlendTreeType { Simple1D, SimpleDirectional2D, FreeformDirectional2D, FreeformCartesian2D };

}  // namespace engine

template <>
struct engine::EnumNames<engine::BlendTreeType> {
  static constexpr std::string_view names[] = {"Simple1D", "SimpleDirectional2D", "FreeformDirectional2D",
                                               "FreeformCartesian2D"};
};

namespace engine {

struct BlendTreeChild {
  AnimationClip* clip = nullptr;
  float threshold = 0;  // 1D: where this child has full weight
  Vector2 position;     // 2D: where this child has full weight
  float timeScale = 1;
  template <class V>
  void Fields(V& v) {
    v("clip", clip);
    v("threshold", threshold);
    v("position", position);
    v("timeScale", timeScale);
  }
};

struct BlendTree {
  BlendTreeType type = BlendTreeType::Simple1D;
  std::string blendParameter;   // x (1D: the only one)
  std::string blendParameterY;  // 2D only
  std::vector<BlendTreeChild> children;

  bool Empty() const { return children.empty(); }
  bool Is2D() const { return type != BlendTreeType::Simple1D; }
  // One weight per child for the point (x, y); they sum to 1 when there are children.
  // 1D: linear between the two neighbouring thresholds, clamped at the ends. 2D: gradient bands
  // (Cartesian for freeform Cartesian; polar, so direction counts more than length, otherwise).
  void Weights(float x, float y, std::vector<float>& out) const;
  // Seconds of one cycle at these weights (the weighted child lengths over their time scales).
  float Length(const std::vector<float>& weights) const;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("blendParameter", blendParameter);
    v("blendParameterY", blendParameterY);
    v("children", children);
  }
};

}  // namespace engine
