/*
 * Recolours a graphic's vertices by their place between the lowest and highest coordinate on the
 * chosen axis.
 */
#include "game/ui/menu/Gradient.h"

namespace Talvor::UI::Menus {

Gradient::Gradient() {
  _effectGradient.SetKeys({{engine::Color::black, 0}, {engine::Color::white, 1}}, {{1, 0}, {1, 1}});
}

engine::Color Gradient::BlendColor(const engine::Color& a, const engine::Color& b) const {
  switch (_blendMode) {
    case Blend::Override:
      return b;
    case Blend::Add:
      return a + b;
    case Blend::Multiply:
      return a * b;
  }
  return b;
}

void Gradient::ModifyMesh(std::vector<engine::UIVertex>& stream) {
  if (!IsActiveAndEnabled() || stream.empty()) return;
  auto axis = [this](const engine::UIVertex& v) {
    return _gradientType == TypeGradient::Horizontal ? v.position.x : v.position.y;
  };
  float min = axis(stream.front()), max = min;
  // The first vertex seeds both bounds, so the unsigned index stops at 1 and cannot wrap below
  // zero.
  for (std::size_t i = stream.size() - 1; i >= 1; --i) {
    float value = axis(stream[i]);
    if (value > max)
      max = value;
    else if (value < min)
      min = value;
  }
  // A graphic with no extent along the axis takes the gradient's start.
  float span = max - min;
  for (auto& v : stream) {
    // With bounds 10 and 50, a vertex at 20 gives 0.25, and an offset of 0.1 makes that 0.15.
    float t = (span > 0 ? (axis(v) - min) / span : 0) - _offset;
    v.color = BlendColor(v.color, _effectGradient.Evaluate(t));
  }
}

}  // namespace Talvor::UI::Menus
