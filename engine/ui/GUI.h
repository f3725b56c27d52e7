#pragma once
// The immediate-mode pass: calls made from OnGUI, in screen pixels with the origin at the top
// left. `GUI::color` tints and `GUI::matrix` transforms what follows; both are reset when the
// first GUI call of a frame is made, so rotations accumulate within one pass only.
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"

namespace engine {

class Font;
class Texture;

// A 2D affine transform: p' = (a·x + c·y + tx, b·x + d·y + ty).
struct GuiMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(const Vector2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This transform after `other`.
  GuiMatrix operator*(const GuiMatrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
};

// The look of immediate-mode text.
class GUIStyle {
 public:
  const Font* font = nullptr;  // null: the default font
  float fontSize = 13;
  Color textColor = Color::white;
  // Width of the widest line and height of all lines.
  Vector2 CalcSize(std::string_view text) const;
  // The default label style.
  static GUIStyle& Label();
};

namespace GUI {
extern Color color;
extern GuiMatrix matrix;
void DrawTexture(const Rect& rect, const Texture* texture);
void Label(const Rect& rect, std::string_view text);
void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
// Resets colour and matrix if this is the frame's first GUI call (the drawing calls do it).
void BeginCall();
}  // namespace GUI

namespace GUIUtility {
// Rotates what follows by `degrees` (clockwise on screen) around a point.
void RotateAroundPivot(float degrees, const Vector2& pivot);
void ScaleAroundPivot(const Vector2& scale, const Vector2& pivot);
}  // namespace GUIUtility

}  // namespace engine
