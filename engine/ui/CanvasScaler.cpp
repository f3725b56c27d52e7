/*
 * Turns a screen size into one positive scale, falling back to 1 for unusable sizes.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScale(const Vector2& screen) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
  switch (matchMode) {
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  float t = std::clamp(match, 0.0f, 1.0f);
  // Blending logarithms balances doubling against halving: sx = 2, sy = 0.5, t = 0.5 averages 1
  // and -1 to 0, giving scale 1, not 1.25.
  return std::exp2(Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), t));
}

}  // namespace engine
