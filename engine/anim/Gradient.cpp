/*
 * Sorts colour and alpha keys by time, then evaluates them as two separate tracks through one
 * shared search that needs sorted, non-empty keys.
 */
#include "engine/anim/Gradient.h"

#include <algorithm>

namespace engine {

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  colorKeys = std::move(colors);
  alphaKeys = std::move(alphas);
  // Stable, so keys sharing a time keep the caller's order, which decides the colour on each side
  // of a hard step.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

namespace {
// Index pair around t and the blend weight between them.
template <class Key, class Get, class Mix>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get, Mix mix) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    // Fixed takes the key that ends the span: with keys at 0, 0.5 and 1, t = 0.2 returns the one
    // at 0.5.
    if (mode == GradientMode::Fixed) return get(keys[i]);
    float span = keys[i].time - keys[i - 1].time;
    float w = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
    return mix(get(keys[i - 1]), get(keys[i]), w);
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float time) const {
  Color c = Color::white;
  if (!colorKeys.empty())
    c = Sample(
        colorKeys, time, mode, [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float w) { return Color::LerpUnclamped(a, b, w); });
  // Replaces whatever alpha the colour keys blended to; with no alpha keys the result is opaque.
  c.a = alphaKeys.empty() ? 1.0f
                          : Sample(
                                alphaKeys, time, mode, [](const GradientAlphaKey& k) { return k.alpha; },
                                [](float a, float b, float w) { return a + (b - a) * w; });
  return c;
}

}  // namespace engine
