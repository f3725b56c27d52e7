/*
 * Paints a graphic by handing its local geometry, turned into screen positions, to a painter.
 * Paint is the entry: without an active mesh effect the graphic draws straight to the context's
 * painter. With one, it draws into a capture that holds the quads back, lets the effects work on
 * their vertices and then passes them on. The capture borrows buffers shared by the thread, so it
 * must end before its buffers can serve the next graphic.
 */
#include "engine/ui/Graphic.h"

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 PaintContext::ToScreen(const Vector2& local) const {
  // World y grows upwards and screen y downwards, so y is flipped: at a screen height of 600 a
  // world y of 100 becomes 500.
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

// Uses the same test as Flush, so a graphic whose effects are all disabled skips the capture and
// its copying.
bool HasActiveEffect(const GameObject& object) {
  for (const auto& c : object.Components())
    if (auto* e = dynamic_cast<BaseMeshEffect*>(c.get()); e && e->IsActiveAndEnabled()) return true;
  return false;
}

// A quad as the graphic drew it, with corners already in screen pixels and its colour not yet
// multiplied into them.
struct CapturedQuad {
  UiVertex corners[4];
  const Texture* texture;
  Color color;
};

// The capture's buffers live across frames so a graphic with effects paints without allocating.
struct CaptureBuffers {
  std::vector<CapturedQuad> quads;
  std::vector<UIVertex> stream;
  bool inUse = false;
};

// Holds a graphic's drawing back so mesh effects can rewrite its corners; text passes through.
class MeshCapture : public IUiPainter {
 public:
  MeshCapture(IUiPainter& target, const GameObject& object, float screenHeight)
      : target(target), object(object), screenHeight(screenHeight) {
    static thread_local CaptureBuffers shared;
    // A paint inside a paint (an effect that paints) gets buffers of its own.
    if (shared.inUse) {
      // The outer capture still holds quads in the shared buffers, and clearing those here would
      // lose them.
      own = std::make_unique<CaptureBuffers>();
      buffers = own.get();
    } else {
      buffers = &shared;
    }
    buffers->inUse = true;
    buffers->quads.clear();
  }
  // Gives the buffers back but draws nothing, so quads still held at this point would be dropped;
  // Paint calls Flush before the capture ends.
  ~MeshCapture() override { buffers->inUse = false; }
  MeshCapture(const MeshCapture&) = delete;
  MeshCapture& operator=(const MeshCapture&) = delete;

  void DrawQuad(const UiVertex (&c)[4], const Texture* texture, const Color& color) override {
    buffers->quads.push_back({{c[0], c[1], c[2], c[3]}, texture, color});
  }
  void DrawText(const Vector2& topLeft, std::string_view utf8, const Font* font, float size,
                const Color& color) override {
    // Quads held so far go out first, else text drawn over a background would end up beneath it.
    Flush();
    target.DrawText(topLeft, utf8, font, size, color);
  }
  void PushClip(const Rect& rect) override {
    // The held quads belong to the clip in force when they were drawn, so they must reach the
    // target before the clip changes.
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
    auto& quads = buffers->quads;
    if (quads.empty()) return;
    auto& stream = buffers->stream;
    stream.clear();
    // Each quad adds four vertices in corner order, with y turned back to growing upwards and the
    // quad's colour multiplied in.
    for (const CapturedQuad& q : quads)
      for (const UiVertex& v : q.corners)
        stream.push_back({{v.position.x, screenHeight - v.position.y}, q.color * v.color});
    for (const auto& c : object.Components())
      if (auto* e = dynamic_cast<BaseMeshEffect*>(c.get()); e && e->IsActiveAndEnabled())
        e->ModifyMesh(stream);
    for (std::size_t i = 0; i < quads.size(); ++i) {
      UiVertex corners[4];
      for (int k = 0; k < 4; ++k) {
        corners[k] = quads[i].corners[k];
        // The stream index mirrors the order of filling: corner 3 of quad 2 is entry 11. An effect
        // that shortens the stream is caught by the size check.
        std::size_t at = i * 4 + static_cast<std::size_t>(k);
        if (at < stream.size()) corners[k].color = stream[at].color;
      }
      // The corner colours from the stream already contain the quad's colour, so white keeps it
      // from being applied twice.
      target.DrawQuad(corners, quads[i].texture, Color::white);
    }
    quads.clear();
  }

 private:
  IUiPainter& target;
  const GameObject& object;
  float screenHeight = 0;
  CaptureBuffers* buffers = nullptr;
  std::unique_ptr<CaptureBuffers> own;
};

}  // namespace

void Graphic::Paint(const PaintContext& context) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  if (!HasActiveEffect(gameObject())) {
    OnPaint(context, rt->Rect());
    return;
  }
  MeshCapture capture(context.painter, gameObject(), context.screenHeight);
  // Same transform, alpha and scale as the caller's context; only the painter differs, so OnPaint
  // needs no knowledge of effects.
  PaintContext inner{capture, context.toWorld, context.screenHeight, context.alpha, context.scale};
  OnPaint(inner, rt->Rect());
  capture.Flush();
}

}  // namespace engine
