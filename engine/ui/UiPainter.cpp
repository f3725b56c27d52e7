/*
 * Supplies the painter that UI drawing goes through: the one set by SetCurrent, or else a static
 * overlay painter that forwards to Canvas2D. The recording painter appends each quad, text run,
 * clip push and pop to one list, so their relative order can be checked afterwards.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>

#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
IUiPainter* gPainter = nullptr;

// Takes the extremes of all four corners, so their order and any rotation do not matter.
Rect Bounds(const UiVertex (&c)[4]) {
  float x0 = c[0].position.x, x1 = x0, y0 = c[0].position.y, y1 = y0;
  for (const auto& v : c) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}
}  // namespace

IUiPainter& IUiPainter::Current() {
  static OverlayPainter overlay;
  // An installed painter is held by plain pointer and is not owned here.
  return gPainter ? *gPainter : overlay;
}

void IUiPainter::SetCurrent(IUiPainter* painter) { gPainter = painter; }

// An installed painter counts as seen even when the overlay is not, so recording also works
// headless.
bool IUiPainter::Seen() { return gPainter || !Canvas2D::Get().Unseen(); }

void OverlayPainter::DrawQuad(const UiVertex (&c)[4], const Texture* texture, const Color& color) {
  Vertex2D v[4];
  // The quad's colour is multiplied into each corner, because the canvas call takes no separate
  // tint.
  for (int i = 0; i < 4; ++i) v[i] = {c[i].position, c[i].uv, color * c[i].color};
  Canvas2D::Get().DrawQuad(v, texture);
}

void OverlayPainter::DrawText(const Vector2& topLeft, std::string_view utf8, const Font* font, float size,
                              const Color& color) {
  Canvas2D::Get().DrawText(topLeft, utf8, size, color, font);
}

void OverlayPainter::PushClip(const Rect& rect) { Canvas2D::Get().PushClip(rect); }
void OverlayPainter::PopClip() { Canvas2D::Get().PopClip(); }
void OverlayPainter::Retain(std::shared_ptr<const void> owner) { Canvas2D::Get().Retain(std::move(owner)); }

void RecordingPainter::DrawQuad(const UiVertex (&c)[4], const Texture* texture, const Color& color) {
  // The texture is kept as a bare pointer and Retain is not overridden, so it stays valid only as
  // long as its owner lives elsewhere.
  Command cmd{Command::Kind::Quad, {c[0], c[1], c[2], c[3]}, texture, color, {}, 0, Bounds(c)};
  commands.push_back(cmd);
}

void RecordingPainter::DrawText(const Vector2& topLeft, std::string_view utf8, const Font* /*font*/,
                                float size, const Color& color) {
  // The text is copied because a view may not outlast the call. It is not measured: the rect holds
  // the top left corner with zero width and height, and the font is dropped.
  Command cmd{Command::Kind::Text, {}, nullptr, color, std::string(utf8), size, {topLeft.x, topLeft.y, 0, 0}};
  commands.push_back(cmd);
}

void RecordingPainter::PushClip(const Rect& rect) {
  Command cmd{Command::Kind::PushClip, {}, nullptr, {}, {}, 0, rect};
  commands.push_back(cmd);
}

void RecordingPainter::PopClip() {
  Command cmd{Command::Kind::PopClip, {}, nullptr, {}, {}, 0, {}};
  commands.push_back(cmd);
}

int RecordingPainter::Count(Command::Kind kind) const {
  return static_cast<int>(
      std::count_if(commands.begin(), commands.end(), [&](auto& c) { return c.kind == kind; }));
}

std::vector<std::string> RecordingPainter::Texts() const {
  std::vector<std::string> out;
  for (auto& c : commands)
    if (c.kind == Command::Kind::Text) out.push_back(c.text);
  return out;
}

}  // namespace engine
