/*
 * Holds colour keys and alpha keys as two separate lists, so colour and opacity can change at
 * different times, plus the mode used between keys. Each type lists its members by name through a
 * templated Fields method, which hands them to a visitor as lvalues, so one listing can serve both
 * reading and writing.
 */
#pragma once
// Colour over a 0..1 parameter from colour keys and alpha keys (blended linearly, or stepped).
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/FieldJson.h"

namespace engine {

enum class GradientMode { Blend, Fixed };

}  // namespace engine

// Must come before the first use that would instantiate the unspecialised template. The strings
// follow the enumerators' order, so a new mode needs its name at the same place.
template <>
struct engine::EnumNames<engine::GradientMode> {
  static constexpr std::string_view names[] = {"Blend", "Fixed"};
};

namespace engine {

struct GradientColorKey {
  Color color = Color::white;
  float time = 0;
  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("time", time);
  }
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("time", time);
  }
};

class Gradient {
 public:
  Gradient() = default;
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  // White and opaque with no keys.
  Color Evaluate(float time) const;
  // Refers to the gradient's own storage, so the reference must not outlive it.
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys; }
  GradientMode Mode() const { return mode; }
  void SetMode(GradientMode m) { mode = m; }

  template <class V>
  void Fields(V& v) {
    v("colorKeys", colorKeys);
    v("alphaKeys", alphaKeys);
    v("mode", mode);
  }

 private:
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  GradientMode mode = GradientMode::Blend;
};

}  // namespace engine
