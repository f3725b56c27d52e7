#pragma once
// Where the UI draws. Widgets turn into quads, text runs and clip rectangles in screen pixels with
// the origin at the top left (y down), so layout, events and widget state run without a renderer;
// the default painter forwards to the renderer's 2D overlay, tests may record instead.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"

namespace engine {

class Font;
class Texture;

struct UiVertex {
  Vector2 position;            // screen pixels, y down
  Vector2 uv;                  // texture coordinates, v up
  Color color = Color::white;  // multiplies the quad's colour (a mesh effect's per-corner colour)
};

class IUiPainter {
 public:
  virtual ~IUiPainter() = default;
  // Corners in order bottom left, top left, top right, bottom right (as the rectangle's own
  // corners; a rotated or cut rectangle is any convex quad). Null texture: a plain colour.
  virtual void DrawQuad(const UiVertex (&corners)[4], const Texture* texture, const Color& color) = 0;
  // One line of text with its top left corner at `topLeft`.
  virtual void DrawText(const Vector2& topLeft, std::string_view utf8, const Font* font, float size,
                        const Color& color) = 0;
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;
  // Keeps what owns a drawn texture (a run-time sprite) alive until the drawing is shown.
  virtual void Retain(std::shared_ptr<const void> /*owner*/) {}

  // The painter draws go to (the renderer's overlay unless set); never null.
  static IUiPainter& Current();
  // Null restores the default. The painter must outlive its use.
  static void SetCurrent(IUiPainter* painter);
  // False while the default painter draws on an overlay nobody will see this frame.
  static bool Seen();
};

// Draws on the renderer's 2D overlay (headless too, where the quads are built but not shown).
class OverlayPainter : public IUiPainter {
 public:
  void DrawQuad(const UiVertex (&corners)[4], const Texture* texture, const Color& color) override;
  void DrawText(const Vector2& topLeft, std::string_view utf8, const Font* font, float size,
                const Color& color) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void Retain(std::shared_ptr<const void> owner) override;
};

// Keeps what was drawn, for tests and tools.
class RecordingPainter : public IUiPainter {
 public:
  struct Command {
    enum class Kind { Quad, Text, PushClip, PopClip } kind;
    UiVertex corners[4];
    const Texture* texture = nullptr;
    Color color;
    std::string text;
    float size = 0;
    Rect rect;  // clip rect, or the quad's or text's bounding box
  };
  void DrawQuad(const UiVertex (&corners)[4], const Texture* texture, const Color& color) override;
  void DrawText(const Vector2& topLeft, std::string_view utf8, const Font* font, float size,
                const Color& color) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;

  std::vector<Command> commands;
  void Clear() { commands.clear(); }
  int Count(Command::Kind kind) const;
  // Every text run drawn, in order.
  std::vector<std::string> Texts() const;
};

}  // namespace engine
