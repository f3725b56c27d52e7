#pragma once
// A strip through a list of points, turned to face the camera: tracers, laser sights, cables. Width and
// colour go from the start values at the first point to the end values at the last. Points are in world
// space, or in the object's space with useWorldSpace false.
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  LineRenderer() { SetCastShadows(false); }

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // Grows or shrinks the list (new points at the origin).
  void SetPositionCount(int count) { positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, const Vector3& position);
  void SetPositions(std::vector<Vector3> value) { positions = std::move(value); }
  const std::vector<Vector3>& Positions() const { return positions; }
  bool UseWorldSpace() const { return useWorldSpace; }
  void SetUseWorldSpace(bool value) { useWorldSpace = value; }
  float StartWidth() const { return startWidth; }
  void SetStartWidth(float value) { startWidth = value; }
  float EndWidth() const { return endWidth; }
  void SetEndWidth(float value) { endWidth = value; }
  void SetWidth(float value) { startWidth = endWidth = value; }
  const Color& StartColor() const { return startColor; }
  void SetStartColor(const Color& value) { startColor = value; }
  const Color& EndColor() const { return endColor; }
  void SetEndColor(const Color& value) { endColor = value; }
  void SetColor(const Color& value) { startColor = endColor = value; }
  // Adds light instead of blending over (glowing tracers).
  bool Additive() const { return additive; }
  void SetAdditive(bool value) { additive = value; }

  Bounds WorldBounds() const override;
  void Collect(DrawList& list) const override;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("positions", positions);
    v("useWorldSpace", useWorldSpace);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("additive", additive);
  }

 private:
  Vector3 WorldPoint(size_t i) const;

  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  Color startColor = Color::white;
  Color endColor = Color::white;
  bool additive = false;
};

}  // namespace engine
