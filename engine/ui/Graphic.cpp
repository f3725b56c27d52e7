#include "engine/ui/Graphic.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/BaseMeshEffect.h"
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

namespace {

// Holds a graphic's drawing back so mesh effects can rewrite its corners; text passes through.
class MeshCapture : public IUiPainter {
 public:
  explicit MeshCapture(IUiPainter& target) : target(target) {}
  struct Quad {
    UiVertex corners[4];
    const Texture* texture;
    Color color;
  };
  void DrawQuad(const UiVertex (&c)[4], const Texture* texture, const Color& color) override {
    Quad q{{c[0], c[1], c[2], c[3]}, texture, color};
    quads.push_back(q);
  }
  void DrawText(const Vector2& topLeft, std::string_view utf8, const Font* font, float size,
                const Color& color) override {
    Flush();
    target.DrawText(topLeft, utf8, font, size, color);
  }
  void PushClip(const Rect& rect) override {
    Flush();
    target.PushClip(rect);
  }
  void PopClip() override {
    Flush();
    target.PopClip();
  }
  void Retain(std::shared_ptr<const void> owner) override { target.Retain(std::move(owner)); }

  // Runs the effects over the held quads and draws them.
  void Flush() {
    if (quads.empty()) return;
    std::vector<UIVertex> stream;
    stream.reserve(quads.size() * 4);
    for (const Quad& q : quads)
      for (const UiVertex& v : q.corners)
        stream.push_back({{v.position.x, screenHeight - v.position.y}, q.color * v.color});
    for (BaseMeshEffect* effect : effects) effect->ModifyMesh(stream);
    for (std::size_t i = 0; i < quads.size(); ++i) {
      UiVertex corners[4];
      for (int k = 0; k < 4; ++k) {
        corners[k] = quads[i].corners[k];
        std::size_t at = i * 4 + static_cast<std::size_t>(k);
        if (at < stream.size()) corners[k].color = stream[at].color;
      }
      target.DrawQuad(corners, quads[i].texture, Color::white);
    }
    quads.clear();
  }

  IUiPainter& target;
  float screenHeight = 0;
  std::vector<BaseMeshEffect*> effects;
  std::vector<Quad> quads;
};

}  // namespace

void Graphic::Paint(const PaintContext& context) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  std::vector<BaseMeshEffect*> effects;
  for (BaseMeshEffect* e : gameObject().GetComponents<BaseMeshEffect>())
    if (e->IsActiveAndEnabled()) effects.push_back(e);
  if (effects.empty()) {
    OnPaint(context, rt->Rect());
    return;
  }
  MeshCapture capture(context.painter);
  capture.screenHeight = context.screenHeight;
  capture.effects = std::move(effects);
  PaintContext inner{capture, context.toWorld, context.screenHeight, context.alpha, context.scale};
  OnPaint(inner, rt->Rect());
  capture.Flush();
}

}  // namespace engine
