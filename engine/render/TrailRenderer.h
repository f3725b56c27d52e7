#pragma once
// A ribbon behind a moving object: points are dropped in LateUpdate whenever the object moved at least
// MinVertexDistance, and fade out after Time() seconds. The ribbon turns to face the camera; its width
// and colour go from the start values at the head to the end values at the tail. Disable the component
// to hide it.
#include <deque>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  TrailRenderer() { SetCastShadows(false); }
  float Time() const { return time; }
  void SetTime(float value) { time = Mathf::Max(value, 0.0f); }
  float StartWidth() const { return startWidth; }
  void SetStartWidth(float value) { startWidth = value; }
  float EndWidth() const { return endWidth; }
  void SetEndWidth(float value) { endWidth = value; }
  // Sets both widths.
  void SetWidth(float value) { startWidth = endWidth = value; }
  const Color& StartColor() const { return startColor; }
  void SetStartColor(const Color& value) { startColor = value; }
  const Color& EndColor() const { return endColor; }
  void SetEndColor(const Color& value) { endColor = value; }
  float MinVertexDistance() const { return minVertexDistance; }
  void SetMinVertexDistance(float value) { minVertexDistance = Mathf::Max(value, 0.0f); }
  // While not emitting no points are added; the existing ones still age out.
  bool Emitting() const { return emitting; }
  void SetEmitting(bool value) { emitting = value; }
  void Clear() { points.clear(); }

  int PositionCount() const { return static_cast<int>(points.size()); }
  Vector3 GetPosition(int index) const { return points[static_cast<size_t>(index)].position; }

  void LateUpdate() override;
  Bounds WorldBounds() const override;
  void Collect(DrawList& list) const override;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("time", time);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("minVertexDistance", minVertexDistance);
    v("emitting", emitting);
  }

 private:
  struct Point {
    Vector3 position;
    double born;  // game time
  };

  float time = 5;
  float startWidth = 1;
  float endWidth = 0;
  Color startColor = Color::white;
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  std::deque<Point> points;  // oldest first
  double now = 0;
};

}  // namespace engine
