/*
 * Draws immediate-mode textures and text by turning each call at once into painter calls, with
 * positions passed through the shared matrix and colours multiplied by the shared tint. The
 * drawing and pivot functions go through BeginCall first, which puts both shared values back to
 * their defaults once per frame. The pivot functions change only the matrix, so they affect the
 * calls after them and nothing already drawn.
 */
#include "engine/ui/GUI.h"

#include <cmath>
#include <string>

#include "engine/render/Font.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiPainter.h"

namespace engine {

// The frame's first GUI call overwrites this with white, so a tint assigned before that call is
// lost.
Color GUI::color = Color::white;
GuiMatrix GUI::matrix;

namespace {
int gFrame = -1;

const Font* FontOf(const GUIStyle& style) { return style.font ? style.font : Font::Default(); }

void Quad(const Rect& r, const Texture* texture, const Color& c) {
  Vector2 corners[4] = {
      {r.XMin(), r.YMax()}, {r.XMin(), r.YMin()}, {r.XMax(), r.YMin()}, {r.XMax(), r.YMax()}};
  // The top edge of the rectangle, its smallest y, gets v = 1, since texture coordinates grow
  // upwards while screen y grows downwards.
  const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  UiVertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {GUI::matrix.Apply(corners[i]), uv[i]};
  IUiPainter::Current().DrawQuad(v, texture, c);
}
}  // namespace

void GUI::BeginCall() {
  int frame = Time::FrameCount();
  if (frame == gFrame) return;
  gFrame = frame;
  color = Color::white;
  matrix = {};
}

void GUI::DrawTexture(const Rect& rect, const Texture* texture) {
  BeginCall();
  if (!texture || color.a <= 0) return;
  Quad(rect, texture, color);
}

void GUI::Label(const Rect& rect, std::string_view text) { Label(rect, text, GUIStyle::Label()); }

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
  BeginCall();
  Color c = style.textColor * color;
  if (c.a <= 0 || text.empty()) return;
  const Font* font = FontOf(style);
  float line = font ? font->LineHeight(style.fontSize) : style.fontSize * 1.2f;
  // Rotation turns the text's position; the glyphs stay upright.
  float scale = std::sqrt(std::fabs(matrix.a * matrix.d - matrix.b * matrix.c));
  float y = rect.y;
  size_t start = 0;
  // The end is included, so text that ends in a newline still gets a last, empty line. For two
  // one-letter lines start goes 0, 2, 4 and stops past the size of 3.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    IUiPainter::Current().DrawText(matrix.Apply({rect.x, y}), text.substr(start, end - start), font,
                                   style.fontSize * scale, c);
    y += line;
    start = end + 1;
  }
}

Vector2 GUIStyle::CalcSize(std::string_view text) const {
  const Font* f = FontOf(*this);
  if (f) return f->MeasureText(text, fontSize);
  return {0.5f * fontSize * static_cast<float>(text.size()), fontSize * 1.2f};
}

GUIStyle& GUIStyle::Label() {
  static GUIStyle style;
  return style;
}

void GUIUtility::RotateAroundPivot(float degrees, const Vector2& pivot) {
  GUI::BeginCall();
  float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
  // y grows downwards, so this turns clockwise on screen.
  GuiMatrix rotate{cs, sn, -sn, cs, 0, 0};
  GuiMatrix to{1, 0, 0, 1, pivot.x, pivot.y}, back{1, 0, 0, 1, -pivot.x, -pivot.y};
  // The new step is applied after the existing matrix, so the pivot is a point on the screen and
  // is not moved by earlier rotations or scales.
  GUI::matrix = to * rotate * back * GUI::matrix;
}

void GUIUtility::ScaleAroundPivot(const Vector2& scale, const Vector2& pivot) {
  GUI::BeginCall();
  GuiMatrix s{scale.x, 0, 0, scale.y, 0, 0};
  GuiMatrix to{1, 0, 0, 1, pivot.x, pivot.y}, back{1, 0, 0, 1, -pivot.x, -pivot.y};
  GUI::matrix = to * s * back * GUI::matrix;
}

}  // namespace engine
