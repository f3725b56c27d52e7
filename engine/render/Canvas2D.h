#pragma once
// The 2D overlay: coloured rectangles, textures, sprites, free quads and text in screen pixels with
// the origin at the top left and y growing downwards (GUI convention; Camera screen points have y up,
// see FromScreenPoint). Calls made during a frame (Render phase handlers, OnGUI) are drawn over the 3D
// scene when the frame ends, in call order. Clipping rectangles nest; quads are clipped on the CPU
// (free quads as polygons), so the batch only breaks when the texture changes. Headless, the same
// quads are built and can be inspected.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Font.h"

namespace engine {

class World;

class Sprite;
class Texture;

struct Vertex2D {
  Vector2 position;
  Vector2 uv;
  Color color;
};

// Consecutive quads sharing a texture.
struct Batch2D {
  const Texture* texture = nullptr;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
};

class Canvas2D {
 public:
  // The one overlay of the process.
  static Canvas2D& Get();

  void FillRect(const Rect& rect, const Color& color);
  // Draws the texture stretched over `rect`; `uv` picks part of it (0..1, v up as in the texture).
  void DrawTexture(const Rect& rect, const Texture* texture, const Color& tint = Color::white,
                   const Rect& uv = {0, 0, 1, 1});
  void DrawSprite(const Rect& rect, const Sprite& sprite, const Color& tint = Color::white);
  // Any convex quad (rotated, mirrored, sheared; a triangle repeats a corner), each corner with its
  // own position, uv (v up, as in the texture) and colour. Corners bottom left, top left, top right,
  // bottom right of the rectangle it came from; either winding. Null texture: plain colour.
  void DrawQuad(const Vertex2D (&corners)[4], const Texture* texture);
  // Text placed in `rect` by `anchor`; lines break at '\n' only. Null font: Font::Default().
  void DrawText(const Rect& rect, std::string_view utf8, float size, const Color& color,
                TextAnchor anchor = TextAnchor::UpperLeft, const Font* font = nullptr);
  // Text with its first line's top left corner at `position`.
  void DrawText(const Vector2& position, std::string_view utf8, float size, const Color& color,
                const Font* font = nullptr);
  Vector2 MeasureText(std::string_view utf8, float size, const Font* font = nullptr) const;

  // Later draws are clipped to `rect` intersected with the current clip.
  void PushClip(const Rect& rect);
  void PopClip();
  // The whole screen when no clip is pushed.
  Rect CurrentClip() const;

  // Keeps `owner` alive until this frame's overlay is drawn or dropped: draws hold plain texture
  // pointers, and a run-time texture's last owner may go away later in the frame.
  void Retain(std::shared_ptr<const void> owner);

  // A Camera screen point (y up) as a canvas point (y down), and back.
  static Vector2 FromScreenPoint(const Vector2& screen);
  static Vector2 ToScreenPoint(const Vector2& canvas);

  // What will be drawn, 4 vertices per quad, each drawn as triangles 0-1-2 and 0-2-3. Rectangles are
  // top left, bottom left, bottom right, top right. A DrawQuad keeps its corner order; once clipped it
  // becomes a fan of such pieces sharing its first point (a lone last triangle repeats its last point).
  const std::vector<Vertex2D>& Vertices() const { return vertices; }
  const std::vector<Batch2D>& Batches() const { return batches; }
  int QuadCount() const { return static_cast<int>(vertices.size() / 4); }
  // Whether the draws held now were made in a frame of `world`.
  bool DrawnIn(const World& world) const;
  // Drops everything drawn so far (the renderer calls it after drawing a frame).
  void Clear();
  // Set by the run loop for a frame nobody will see (headless, no screenshot of it): painters of
  // the overlay may skip the frame's draws altogether.
  void SetUnseen(bool value) { unseen = value; }
  bool Unseen() const { return unseen; }

 private:
  void Quad(const Rect& rect, const Texture* texture, const Color& color, float u0, float v0, float u1,
            float v1);
  void BeginFrameIfNew();
  void Polygon(const Texture* texture);

  // Scratch for clipping a DrawQuad (kept to avoid allocating per draw).
  std::vector<Vertex2D> polygon, clipped;
  std::vector<std::shared_ptr<const void>> retained;

  bool unseen = false;
  std::vector<Vertex2D> vertices;
  std::vector<Batch2D> batches;
  std::vector<Rect> clips;
  int64_t frame = -1;
  uint64_t frameWorld = 0;  // World::Serial of the frame
};

}  // namespace engine
