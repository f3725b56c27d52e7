/*
 * Maps a play fraction to a progress with one formula per curve and keeps no state. Out curves are
 * the In curves mirrored, and InOut curves join an In half and an Out half at t = 0.5. Apart from
 * the end checks in the expo and elastic cases, t isn't clamped, so callers keep it in [0, 1].
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/base/Mathf.h"

namespace engine {
namespace {

// Sets how far the back curves overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
constexpr float kHalfPi = Mathf::PI * 0.5f;

// Four parabolas of equal steepness with their lowest points at 0, 0.75, 0.9375 and 0.984375;
// neighbours meet at 1, so the curve has no jumps. For t = 0.5 the second applies: 0.5 - 0.545 =
// -0.045, squared times n is 0.016, plus 0.75 gives 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  using std::cos, std::pow, std::sin;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - cos(t * kHalfPi);
    case Ease::OutSine:
      return sin(t * kHalfPi);
    case Ease::InOutSine:
      return -(cos(Mathf::PI * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InExpo:
      // The formula alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
      return t <= 0 ? 0 : pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? pow(2.0f, 20 * t - 10) / 2 : (2 - pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                      : (pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::InElastic: {
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      constexpr float c = 2 * Mathf::PI / 3;
      return -pow(2.0f, 10 * t - 10) * sin((t * 10 - 10.75f) * c);
    }
    case Ease::OutElastic: {
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      constexpr float c = 2 * Mathf::PI / 3;
      return pow(2.0f, -10 * t) * sin((t * 10 - 0.75f) * c) + 1;
    }
    case Ease::InOutElastic: {
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      constexpr float c = 2 * Mathf::PI / 4.5f;
      // At t = 0.5 the power is 1 and the sine is -1, so both halves give 0.5 and join.
      return t < 0.5f ? -(pow(2.0f, 20 * t - 10) * sin((20 * t - 11.125f) * c)) / 2
                      : (pow(2.0f, -20 * t + 10) * sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
  }
  return t;
}

}  // namespace engine
