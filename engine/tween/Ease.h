#pragma once
// Easing curves: map a play fraction in [0, 1] to a progress (back and elastic leave [0, 1]).
#include <string_view>

#include "engine/scene/FieldJson.h"

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
};

// What a tween uses when no ease is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

template <>
struct EnumNames<Ease> {
  static constexpr std::string_view names[] = {
      "Linear",      "InSine",    "OutSine",    "InOutSine",   "InQuad",   "OutQuad",
      "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",  "InExpo",   "OutExpo",
      "InOutExpo",   "InBack",    "OutBack",    "InOutBack",   "InBounce", "OutBounce",
      "InOutBounce", "InElastic", "OutElastic", "InOutElastic"};
};

}  // namespace engine
