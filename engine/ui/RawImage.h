#pragma once
// A texture (or part of it, by a UV rectangle) stretched over the rectangle.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  Texture* GetTexture() const { return texture; }
  void SetTexture(Texture* value) { texture = value; }
  const engine::Rect& UvRect() const { return uvRect; }
  void SetUvRect(const engine::Rect& value) { uvRect = value; }
  // Sizes the rectangle to the texture's pixels covered by the UV rectangle.
  void SetNativeSize();

  float PreferredWidth() const override;
  float PreferredHeight() const override;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("texture", texture);
    v("uvRect", uvRect);
  }

 protected:
  void OnPaint(const PaintContext& context, const engine::Rect& rect) override;

 private:
  Texture* texture = nullptr;
  engine::Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
