#pragma once
// Sets its canvas's scale factor: constant, or from a reference resolution matched by width,
// height or a logarithmic blend of both (0 = width, 1 = height), expanded or shrunk.
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldJson.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode UiScaleMode() const { return scaleMode; }
  void SetUiScaleMode(ScaleMode value) { scaleMode = value; }
  float ScaleFactor() const { return scaleFactor; }
  void SetScaleFactor(float value) { scaleFactor = value; }
  const Vector2& ReferenceResolution() const { return referenceResolution; }
  void SetReferenceResolution(const Vector2& value) { referenceResolution = value; }
  ScreenMatchMode MatchMode() const { return matchMode; }
  void SetMatchMode(ScreenMatchMode value) { matchMode = value; }
  float MatchWidthOrHeight() const { return match; }
  void SetMatchWidthOrHeight(float value) { match = value; }

  // The scale for a screen of that size in pixels.
  float ComputeScale(const Vector2& screen) const;

  template <class V>
  void Fields(V& v) {
    v("uiScaleMode", scaleMode);
    v("scaleFactor", scaleFactor);
    v("referenceResolution", referenceResolution);
    v("screenMatchMode", matchMode);
    v("matchWidthOrHeight", match);
  }

 private:
  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
  float match = 0;
};

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
  static constexpr std::string_view names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};
template <>
struct EnumNames<CanvasScaler::ScreenMatchMode> {
  static constexpr std::string_view names[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
};

}  // namespace engine
