#pragma once
// A sprite (or a plain colour without one) drawn simple, nine-sliced or partly filled.
// Slicing borders are in sprite pixels (left, bottom, right, top), drawn at one UI unit per pixel.
// The image's own border, when any side is set, overrides the sprite's for this image.
#include <memory>

#include "engine/base/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FieldJson.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Fill origins per method: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1;
  // Radial90 BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3;
  // Radial180 and Radial360 Bottom 0, Left 1, Top 2, Right 3.

  Sprite* GetSprite() const { return sprite; }
  void SetSprite(Sprite* value);
  // A sprite made at run time (from a downloaded texture); the image keeps it alive.
  void SetSprite(std::shared_ptr<Sprite> value);
  Type GetType() const { return type; }
  void SetType(Type value) { type = value; }
  bool PreserveAspect() const { return preserveAspect; }
  void SetPreserveAspect(bool value) { preserveAspect = value; }
  bool FillCenter() const { return fillCenter; }
  void SetFillCenter(bool value) { fillCenter = value; }
  FillMethod GetFillMethod() const { return fillMethod; }
  void SetFillMethod(FillMethod value) { fillMethod = value; }
  int FillOrigin() const { return fillOrigin; }
  void SetFillOrigin(int value) { fillOrigin = value; }
  bool FillClockwise() const { return fillClockwise; }
  void SetFillClockwise(bool value) { fillClockwise = value; }
  float FillAmount() const { return fillAmount; }
  // Clamped to [0, 1].
  void SetFillAmount(float value);
  // This image's own border; all zero (the default) means "use the sprite's".
  const Vector4& Border() const { return border; }
  void SetBorder(const Vector4& value) { border = value; }
  // The border slicing uses: the image's own if set, else the sprite's; never negative.
  Vector4 SliceBorder() const;

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  float PreferredWidth() const override;
  float PreferredHeight() const override;

  // The filled area as triangles in local space (for drawing and tests): three points each.
  std::vector<Vector2> FilledTriangles(const engine::Rect& rect) const;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("sprite", sprite);
    v("imageType", type);  // "type" names the component in layouts
    v("preserveAspect", preserveAspect);
    v("fillCenter", fillCenter);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillAmount", fillAmount);
    v("border", border);
  }

 protected:
  void OnPaint(const PaintContext& context, const engine::Rect& rect) override;

 private:
  engine::Rect DrawRect(const engine::Rect& rect) const;
  void PaintSliced(const PaintContext& context, const engine::Rect& rect, const Color& c) const;

  Sprite* sprite = nullptr;
  std::shared_ptr<Sprite> ownedSprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  Vector4 border;
};

template <>
struct EnumNames<Image::Type> {
  static constexpr std::string_view names[] = {"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<Image::FillMethod> {
  static constexpr std::string_view names[] = {"Horizontal", "Vertical", "Radial90", "Radial180",
                                               "Radial360"};
};

}  // namespace engine
