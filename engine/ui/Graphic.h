#pragma once
// Base of everything the UI draws: a colour, a raycast flag and the quads of its rectangle.
// Drawn colour = colour × selectable tint × the alpha of enclosing canvas groups.
#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/LayoutElementInterface.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;

// Turns local geometry of one graphic into painter calls.
struct PaintContext {
  IUiPainter& painter;
  Matrix4x4 toWorld;
  float screenHeight = 0;
  float alpha = 1;  // canvas groups
  float scale = 1;  // world units per local unit (text sizes)

  Vector2 ToScreen(const Vector2& local) const;
  // Local corners bottom left, top left, top right, bottom right.
  void Quad(const Vector2 (&local)[4], const Vector2 (&uv)[4], const Texture* texture,
            const Color& color) const;
  void Rect(const engine::Rect& local, const engine::Rect& uv, const Texture* texture,
            const Color& color) const;
};

class Graphic : public Behaviour, public ITweenColorTarget, public ILayoutElement {
 public:
  const Color& GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  float Alpha() const { return color.a; }
  void SetAlpha(float value) { color.a = value; }
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool value) { raycastTarget = value; }
  // A selectable's transition colour, multiplied in when drawing.
  const Color& Tint() const { return tint; }
  void SetTint(const Color& value) { tint = value; }
  // The colour as drawn, before canvas groups.
  Color DrawColor() const { return color * tint; }

  RectTransform* GetRectTransform() const;
  Canvas* GetCanvas() const;

  // Draws the graphic; the UI system calls it in hierarchy order.
  void Paint(const PaintContext& context);

  Color TweenColor() const override { return color; }
  void SetTweenColor(const Color& value) override { color = value; }

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }

 protected:
  // Local geometry; `rect` is the rectangle in local space.
  virtual void OnPaint(const PaintContext& context, const engine::Rect& rect) = 0;

  Color color = Color::white;
  bool raycastTarget = true;
  Color tint = Color::white;
};

}  // namespace engine
