/*
 * Draws a sprite, or a plain coloured rectangle without one, whole, partly filled or cut into nine
 * cells. OnPaint picks the way: sliced images go to PaintSliced, filled ones are built from
 * triangles, and the rest become one quad. Except when sliced, the geometry starts from DrawRect,
 * which applies the aspect ratio. The image may share ownership of its sprite or merely point to
 * it, and drawing goes through the plain pointer in both cases.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Where a ray from `c` at `degrees` leaves the rectangle (c inside or on its edge).
Vector2 RayExit(const Rect& r, const Vector2& c, float degrees) {
  float a = degrees * Mathf::Deg2Rad;
  Vector2 d{std::cos(a), std::sin(a)};
  // In float the cosine of 90 degrees is a tiny negative number, not 0. Without this limit a
  // centre on the left edge would seem to leave through that edge at once, with t = 0.
  constexpr float eps = 1e-6f;
  float t = Mathf::Infinity;
  // Only the sides the ray moves towards are tested, and the nearest one is where it leaves.
  if (d.x > eps) t = std::min(t, (r.XMax() - c.x) / d.x);
  if (d.x < -eps) t = std::min(t, (r.XMin() - c.x) / d.x);
  if (d.y > eps) t = std::min(t, (r.YMax() - c.y) / d.y);
  if (d.y < -eps) t = std::min(t, (r.YMin() - c.y) / d.y);
  if (!std::isfinite(t)) t = 0;
  return c + d * t;
}

float AngleOf(const Vector2& c, const Vector2& p) {
  return std::atan2(p.y - c.y, p.x - c.x) * Mathf::Rad2Deg;
}

}  // namespace

void Image::SetSprite(Sprite* value) {
  sprite = value;
  // Passing the sprite that is already owned keeps the ownership; any other pointer drops it, and
  // the caller must then keep the sprite alive.
  if (!ownedSprite || ownedSprite.get() != value) ownedSprite.reset();
}

void Image::SetSprite(std::shared_ptr<Sprite> value) {
  ownedSprite = std::move(value);
  sprite = ownedSprite.get();
}

void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  RectTransform* rt = GetRectTransform();
  if (!rt || !sprite) return;
  Rect r = sprite->TextureRect();
  // The anchors are brought together first, so the size delta alone decides the size.
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta({r.width, r.height});
}

float Image::PreferredWidth() const { return sprite ? sprite->TextureRect().width : 0; }
float Image::PreferredHeight() const { return sprite ? sprite->TextureRect().height : 0; }

Rect Image::DrawRect(const Rect& rect) const {
  if (!preserveAspect || !sprite) return rect;
  Rect s = sprite->TextureRect();
  if (s.width <= 0 || s.height <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  float aspect = s.width / s.height;
  Rect r = rect;
  RectTransform* rt = GetRectTransform();
  Vector2 pivot = rt ? rt->Pivot() : Vector2{0.5f, 0.5f};
  // A rectangle of 200 × 100 with a square sprite is too wide: the width becomes 100 and the pivot
  // shares out the other 100, so a pivot of 0.5 moves x by 50.
  if (rect.width / rect.height > aspect) {
    r.width = rect.height * aspect;
    r.x += (rect.width - r.width) * pivot.x;
  } else {
    r.height = rect.width / aspect;
    r.y += (rect.height - r.height) * pivot.y;
  }
  return r;
}

// Returns three points per triangle in local space, and none when the fill is 0.
std::vector<Vector2> Image::FilledTriangles(const Rect& rect) const {
  std::vector<Vector2> out;
  Rect r = DrawRect(rect);
  float f = fillAmount;
  if (f <= 0) return out;
  auto quad = [&](const Rect& q) {
    Vector2 a{q.XMin(), q.YMin()}, b{q.XMin(), q.YMax()}, c{q.XMax(), q.YMax()}, d{q.XMax(), q.YMin()};
    out.insert(out.end(), {a, b, c, a, c, d});
  };
  if (fillMethod == FillMethod::Horizontal) {
    // Origin 1 fills from the far side and other values from the near one: a width of 200 at 0.25
    // gives a strip of 50 at the right or left.
    float w = r.width * f;
    quad({fillOrigin == 1 ? r.XMax() - w : r.x, r.y, w, r.height});
    return out;
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * f;
    quad({r.x, fillOrigin == 1 ? r.YMax() - h : r.y, r.width, h});
    return out;
  }
  // Radial: the part of the rectangle swept from a start angle around a centre.
  float range = 360, lo = 0;
  Vector2 centre = r.Center();
  // Brings any origin, negative too, into 0 to 3: -1 becomes 3.
  int o = ((fillOrigin % 4) + 4) % 4;
  if (fillMethod == FillMethod::Radial90) {
    range = 90;
    const Vector2 corners[4] = {
        {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    // Each angle is the low end of the quarter turn that faces into the rectangle from that
    // corner, such as 0 to 90 from the bottom left.
    const float los[4] = {0, -90, -180, 90};
    centre = corners[o];
    lo = los[o];
  } else if (fillMethod == FillMethod::Radial180) {
    range = 180;
    const Vector2 mids[4] = {
        {centre.x, r.YMin()}, {r.XMin(), centre.y}, {centre.x, r.YMax()}, {r.XMax(), centre.y}};
    // Again the low end of the inward range, now a half turn from the middle of a side: 0 to 180
    // from the bottom.
    const float los[4] = {0, -90, -180, 90};
    centre = mids[o];
    lo = los[o];
  } else {
    const float starts[4] = {-90, 180, 90, 0};
    lo = starts[o];
  }
  float sweep = range * f;
  float a0, a1;
  if (fillMethod == FillMethod::Radial360) {
    a0 = fillClockwise ? lo - sweep : lo;
    a1 = fillClockwise ? lo : lo + sweep;
  } else {
    // Angles grow anticlockwise, so a clockwise fill starts at the high end: a quarter from the
    // bottom left at 0.5 covers 45 to 90 degrees, and the other direction 0 to 45.
    a0 = fillClockwise ? lo + range - sweep : lo;
    a1 = fillClockwise ? lo + range : lo + sweep;
  }
  // The rim is the outline of the swept part: the exit of the first ray, the corners passed on the
  // way, then the exit of the last ray. Without the corners the triangles would cut across them.
  std::vector<Vector2> rim{RayExit(r, centre, a0)};
  std::vector<std::pair<float, Vector2>> inside;
  const Vector2 corners[4] = {
      {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
  for (const auto& c : corners) {
    // A corner that is itself the centre has no direction from it.
    if ((c - centre).SqrMagnitude() < 1e-8f) continue;
    float a = AngleOf(centre, c);
    while (a < a0) a += 360;
    while (a >= a0 + 360) a -= 360;
    // A corner exactly on either end is left out, as the end ray already reaches it. A full
    // quarter of a square from the bottom left adds only the corner at 45 degrees, which makes two
    // triangles.
    if (a > a0 && a < a1) inside.emplace_back(a, c);
  }
  // The fan joins neighbouring rim points, so they must follow the sweep by angle.
  std::sort(inside.begin(), inside.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [a, c] : inside) rim.push_back(c);
  rim.push_back(RayExit(r, centre, a1));
  for (size_t i = 0; i + 1 < rim.size(); ++i) out.insert(out.end(), {centre, rim[i], rim[i + 1]});
  return out;
}

// A border set on the image wins over the sprite's as soon as one side is not 0. The order is
// left, bottom, right, top, and negative sides count as 0.
Vector4 Image::SliceBorder() const {
  bool own = border.x != 0 || border.y != 0 || border.z != 0 || border.w != 0;
  Vector4 b = own || !sprite ? border : sprite->Border();
  return {std::max(0.0f, b.x), std::max(0.0f, b.y), std::max(0.0f, b.z), std::max(0.0f, b.w)};
}

void Image::OnPaint(const PaintContext& context, const Rect& rect) {
  // The overlay draws after the frame, when a destroyed image may have released its sprite.
  if (ownedSprite) context.painter.Retain(ownedSprite);
  Color c = DrawColor();
  const Texture* texture = sprite ? sprite->GetTexture() : nullptr;
  Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
  // A sliced image without a sprite falls through to the plain rectangle.
  if (type == Type::Sliced && sprite) return PaintSliced(context, rect, c);
  if (type != Type::Filled) return context.Rect(DrawRect(rect), uv, texture, c);
  Rect r = DrawRect(rect);
  // Texture coordinates follow the position in the whole rectangle, so a partial fill uncovers the
  // sprite instead of squeezing it.
  auto toUv = [&](const Vector2& p) {
    float u = r.width > 0 ? (p.x - r.x) / r.width : 0, v = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return Vector2{uv.x + u * uv.width, uv.y + v * uv.height};
  };
  auto tris = FilledTriangles(rect);
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    // The painter takes four corners, so the last point is given twice and the second half of the
    // quad has no area.
    const Vector2 local[4] = {tris[i], tris[i + 1], tris[i + 2], tris[i + 2]};
    const Vector2 uvs[4] = {toUv(tris[i]), toUv(tris[i + 1]), toUv(tris[i + 2]), toUv(tris[i + 2])};
    context.Quad(local, uvs, texture, c);
  }
}

void Image::PaintSliced(const PaintContext& context, const Rect& rect, const Color& c) const {
  Rect uv = sprite->UvRect();
  Rect px = sprite->TextureRect();
  Vector4 edges = SliceBorder();
  float l = edges.x, b = edges.y, rr = edges.z, t = edges.w;
  // Borders larger than the rectangle shrink in proportion.
  float sx = l + rr > rect.width && l + rr > 0 ? rect.width / (l + rr) : 1;
  // With borders of 30 and 30 in a size of 40 the factor is 40 / 60, so each takes 20 and the
  // middle vanishes. The test for a sum above 0 avoids dividing by zero.
  float sy = b + t > rect.height && b + t > 0 ? rect.height / (b + t) : 1;
  const float xs[4] = {rect.XMin(), rect.XMin() + l * sx, rect.XMax() - rr * sx, rect.XMax()};
  const float ys[4] = {rect.YMin(), rect.YMin() + b * sy, rect.YMax() - t * sy, rect.YMax()};
  // Texture coordinates per sprite pixel. The borders are not shrunk here, so a squeezed border
  // still shows its whole part of the sprite.
  float uw = px.width > 0 ? uv.width / px.width : 0, vh = px.height > 0 ? uv.height / px.height : 0;
  const float us[4] = {uv.XMin(), uv.XMin() + l * uw, uv.XMax() - rr * uw, uv.XMax()};
  const float vs[4] = {uv.YMin(), uv.YMin() + b * vh, uv.YMax() - t * vh, uv.YMax()};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      // Skips cells without area, such as those of a missing border or a middle used up by the
      // borders.
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      context.Rect(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                   Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), sprite->GetTexture(), c);
    }
}

}  // namespace engine
