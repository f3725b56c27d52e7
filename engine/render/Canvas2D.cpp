/*
 * Collects a frame's 2D drawing as vertices in groups of four, with a batch for each run of groups
 * that share a texture. Clipping is done here on the CPU against the top of the clip stack, so a
 * change of clip never splits a batch. Upright rects, sprites and glyphs end in Quad; free corners
 * go through DrawQuad, four ClipSide steps and Polygon. Canvas y grows downwards from the top of
 * the screen. Adding content first calls BeginFrameIfNew, which empties the canvas when the frame
 * or world has changed.
 */
#include "engine/render/Canvas2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

Canvas2D& Canvas2D::Get() {
  static Canvas2D canvas;
  return canvas;
}

void Canvas2D::BeginFrameIfNew() {
  // Draws of an earlier frame that nobody presented (headless runs) are dropped, so nothing piles up.
  // A frame is its world's: a new world (tests make one after another) counts frames afresh.
  World* current = World::Current();
  int64_t now = current ? current->GetTime().frameCount : -1;
  // Two worlds can be at the same frame count, so the serial is compared as well. Without a world
  // the pair is -1 and 0.
  uint64_t world = current ? current->Serial() : 0;
  if (now != frame || world != frameWorld) {
    Clear();
    frame = now;
    frameWorld = world;
  }
}

bool Canvas2D::DrawnIn(const World& world) const { return frameWorld == world.Serial(); }

void Canvas2D::Clear() {
  vertices.clear();
  batches.clear();
  clips.clear();
  // Batches hold raw texture pointers, so the owners are released only together with the batches.
  retained.clear();
}

void Canvas2D::Retain(std::shared_ptr<const void> owner) {
  // Start the frame first; otherwise the next draw could clear the list and release the owner just
  // added.
  BeginFrameIfNew();
  if (owner) retained.push_back(std::move(owner));
}

Rect Canvas2D::CurrentClip() const {
  if (!clips.empty()) return clips.back();
  return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void Canvas2D::PushClip(const Rect& rect) {
  BeginFrameIfNew();
  Rect c = CurrentClip();
  float x0 = std::max(c.XMin(), rect.XMin()), y0 = std::max(c.YMin(), rect.YMin());
  float x1 = std::min(c.XMax(), rect.XMax()), y1 = std::min(c.YMax(), rect.YMax());
  // Nested clips only shrink: pushing 80..150 inside 0..100 leaves 80..100. Without overlap the
  // size is 0, never negative, and it is still pushed so that the matching PopClip stays balanced.
  clips.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

void Canvas2D::PopClip() {
  if (!clips.empty()) clips.pop_back();
}

Vector2 Canvas2D::FromScreenPoint(const Vector2& screen) {
  // The flip is its own inverse: on a 600 pixel high screen 100 becomes 500, and 500 becomes 100.
  return {screen.x, static_cast<float>(Screen::Height()) - screen.y};
}
Vector2 Canvas2D::ToScreenPoint(const Vector2& canvas) {
  return {canvas.x, static_cast<float>(Screen::Height()) - canvas.y};
}

void Canvas2D::Quad(const Rect& r, const Texture* texture, const Color& color, float u0, float v0, float u1,
                    float v1) {
  BeginFrameIfNew();
  // The UV steps below divide by width and height, so empty rects must leave here.
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  // Clip on the CPU, moving the UVs in proportion.
  Rect c = CurrentClip();
  float x0 = std::max(r.XMin(), c.XMin()), x1 = std::min(r.XMax(), c.XMax());
  float y0 = std::max(r.YMin(), c.YMin()), y1 = std::min(r.YMax(), c.YMax());
  if (x0 >= x1 || y0 >= y1) return;
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  // A rect 100 wide from x 0, cut at x 25, starts at u 0.25 when u runs 0..1, so the image is
  // cropped and not squeezed.
  float cu0 = lerp(u0, u1, (x0 - r.x) / r.width), cu1 = lerp(u0, u1, (x1 - r.x) / r.width);
  float cv0 = lerp(v0, v1, (y0 - r.y) / r.height), cv1 = lerp(v0, v1, (y1 - r.y) / r.height);
  if (!texture) texture = Texture::White();
  // Only the last batch may be extended. Joining an earlier one with the same texture would change
  // the drawing order.
  if (batches.empty() || batches.back().texture != texture)
    batches.push_back({texture, static_cast<uint32_t>(vertices.size()), 0});
  // Corners run top left, bottom left, bottom right, top right, with v0 at the top edge.
  vertices.push_back({{x0, y0}, {cu0, cv0}, color});
  vertices.push_back({{x0, y1}, {cu0, cv1}, color});
  vertices.push_back({{x1, y1}, {cu1, cv1}, color});
  vertices.push_back({{x1, y0}, {cu1, cv0}, color});
  batches.back().vertexCount += 4;
}

namespace {

Vertex2D Lerp(const Vertex2D& a, const Vertex2D& b, float t) {
  return {Vector2::LerpUnclamped(a.position, b.position, t), Vector2::LerpUnclamped(a.uv, b.uv, t),
          Color::LerpUnclamped(a.color, b.color, t)};
}

// One Sutherland-Hodgman step: keeps the part of the polygon where sign * (p[axis] - bound) >= 0.
void ClipSide(const std::vector<Vertex2D>& in, std::vector<Vertex2D>& out, int axis, float bound,
              float sign) {
  // The two vectors must be different, since this empties the output before the input is read.
  out.clear();
  auto distance = [&](const Vertex2D& v) {
    return sign * ((axis == 0 ? v.position.x : v.position.y) - bound);
  };
  for (size_t i = 0; i < in.size(); ++i) {
    const Vertex2D& a = in[i];
    // The index wraps, so the edge from the last corner back to the first is clipped too.
    const Vertex2D& b = in[(i + 1) % in.size()];
    float da = distance(a), db = distance(b);
    if (da >= 0) out.push_back(a);
    // The edge crosses the bound, so da and db differ and the fraction lies in 0..1: da 3 and db
    // -1 give 0.75. A corner exactly on the bound can be added twice; Polygon removes the repeat.
    if ((da >= 0) != (db >= 0)) out.push_back(Lerp(a, b, da / (da - db)));
  }
}

}  // namespace

void Canvas2D::DrawQuad(const Vertex2D (&corners)[4], const Texture* texture) {
  BeginFrameIfNew();
  bool visible = false;
  for (const auto& c : corners) {
    // One NaN or infinite coordinate would spread to other corners through the interpolation, so
    // the whole quad is dropped.
    if (!std::isfinite(c.position.x) || !std::isfinite(c.position.y)) return;
    visible = visible || c.color.a > 0;
  }
  if (!visible) return;
  Rect c = CurrentClip();
  if (c.width <= 0 || c.height <= 0) return;
  // The two member vectors swap roles at each step and keep their capacity between calls. The
  // number of steps is even, so the result ends in polygon, where Polygon expects it.
  polygon.assign(std::begin(corners), std::end(corners));
  ClipSide(polygon, clipped, 0, c.XMin(), 1);
  ClipSide(clipped, polygon, 0, c.XMax(), -1);
  ClipSide(polygon, clipped, 1, c.YMin(), 1);
  ClipSide(clipped, polygon, 1, c.YMax(), -1);
  Polygon(texture);
}

// Draws `polygon` (convex, clipped) as a fan of 4-vertex pieces.
void Canvas2D::Polygon(const Texture* texture) {
  // Repeated points (a triangle passed as a quad, corners on the clip edge) only waste vertices.
  auto same = [](const Vertex2D& a, const Vertex2D& b) {
    // The distance is squared, so points closer than 0.0001 count as one.
    return (a.position - b.position).SqrMagnitude() < 1e-8f;
  };
  // unique compares neighbours only; the loop after it handles the last point against the first.
  polygon.erase(std::unique(polygon.begin(), polygon.end(), same), polygon.end());
  while (polygon.size() > 1 && same(polygon.front(), polygon.back())) polygon.pop_back();
  size_t n = polygon.size();
  if (n < 3) return;
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 &a = polygon[i].position, &b = polygon[(i + 1) % n].position;
    // The shoelace sum, twice the signed area. Its sign depends on the winding, so the test below
    // takes the absolute value and both windings are drawn.
    area += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area) < 1e-6f) return;
  if (!texture) texture = Texture::White();
  if (batches.empty() || batches.back().texture != texture)
    batches.push_back({texture, static_cast<uint32_t>(vertices.size()), 0});
  // Each step covers two triangles around corner 0. Five corners give 0 1 2 3 and then 0 3 4 4,
  // where the repeated corner makes the second triangle empty; three corners give 0 1 2 2.
  for (size_t k = 1; k + 1 < n; k += 2) {
    vertices.push_back(polygon[0]);
    vertices.push_back(polygon[k]);
    vertices.push_back(polygon[k + 1]);
    vertices.push_back(polygon[k + 2 < n ? k + 2 : k + 1]);
    batches.back().vertexCount += 4;
  }
}

void Canvas2D::FillRect(const Rect& rect, const Color& color) { Quad(rect, nullptr, color, 0, 0, 1, 1); }

void Canvas2D::DrawTexture(const Rect& rect, const Texture* texture, const Color& tint, const Rect& uv) {
  // Passing null on to Quad would fill the rect with the white texture.
  if (!texture) return;
  // Texture v grows upwards; the rect's top edge takes the top of the UV rect.
  Quad(rect, texture, tint, uv.x, uv.y + uv.height, uv.x + uv.width, uv.y);
}

void Canvas2D::DrawSprite(const Rect& rect, const Sprite& sprite, const Color& tint) {
  DrawTexture(rect, sprite.GetTexture(), tint, sprite.UvRect());
}

Vector2 Canvas2D::MeasureText(std::string_view utf8, float size, const Font* font) const {
  if (!font) font = Font::Default();
  // Without a font the size is zero, matching DrawText, which then draws nothing.
  return font ? font->MeasureText(utf8, size) : Vector2{};
}

void Canvas2D::DrawText(const Rect& rect, std::string_view utf8, float size, const Color& color,
                        TextAnchor anchor, const Font* font) {
  if (!font) font = Font::Default();
  if (!font || utf8.empty()) return;
  int index = static_cast<int>(anchor);
  // Relies on the anchor values running in rows of three: 5 gives horizontal 2 and vertical 1.
  int horizontal = index % 3, vertical = index / 3;
  float top = rect.y;
  if (vertical != 0) {
    // Negative when the text is taller than the rect; a middle anchor then lets it stick out
    // equally above and below.
    float slack = rect.height - font->MeasureText(utf8, size).y;
    top += vertical == 1 ? slack * 0.5f : slack;
  }
  // One pointer captured, so the callback fits std::function's inline room (no allocation a text).
  struct Target {
    Canvas2D* canvas;
    const Texture* atlas;
    const Color* color;
  } target{this, font->AtlasTexture(size), &color};
  // The callback reads locals of this call through the pointer, so it must not be kept after
  // Layout returns.
  const Target* t = &target;
  font->Layout(utf8, size, {rect.x, top}, rect.width, horizontal, [t](const GlyphQuad& q) {
    // The atlas is stored top row first, so its v already grows downwards like the canvas.
    t->canvas->Quad(Rect::MinMaxRect(q.x0, q.y0, q.x1, q.y1), t->atlas, *t->color, q.u0, q.v0, q.u1, q.v1);
  });
}

void Canvas2D::DrawText(const Vector2& position, std::string_view utf8, float size, const Color& color,
                        const Font* font) {
  // The upper left anchor uses no slack, so the zero height does not shift the text.
  DrawText(Rect{position.x, position.y, 0, 0}, utf8, size, color, TextAnchor::UpperLeft, font);
}

}  // namespace engine
