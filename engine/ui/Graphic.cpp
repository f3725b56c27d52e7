#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 PaintContext::ToScreen(const Vector2& local) const {
  Vector3 w = toWorld.MultiplyPoint3x4({local.x, local.y, 0});
  return {w.x, screenHeight - w.y};
}

void PaintContext::Quad(const Vector2 (&local)[4], const Vector2 (&uv)[4], const Texture* texture,
                        const Color& color) const {
  Color c = color;
  c.a *= alpha;
  if (c.a <= 0) return;
  UiVertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {ToScreen(local[i]), uv[i]};
  painter.DrawQuad(v, texture, c);
}

void PaintContext::Rect(const engine::Rect& r, const engine::Rect& uv, const Texture* texture,
                        const Color& color) const {
  const Vector2 local[4] = {
      {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
  const Vector2 uvs[4] = {
      {uv.XMin(), uv.YMin()}, {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.YMin()}};
  Quad(local, uvs, texture, color);
}

RectTransform* Graphic::GetRectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::Paint(const PaintContext& context) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  OnPaint(context, rt->Rect());
}

}  // namespace engine
