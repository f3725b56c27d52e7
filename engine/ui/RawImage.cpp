/*
 * Draws the part of a texture picked by the UV rectangle as one tinted quad and reports that
 * part's pixel size as the preferred size.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

float RawImage::PreferredWidth() const { return texture ? texture->Width() * uvRect.width : 0; }
float RawImage::PreferredHeight() const { return texture ? texture->Height() * uvRect.height : 0; }

void RawImage::SetNativeSize() {
  RectTransform* rt = GetRectTransform();
  if (!rt || !texture) return;
  // With equal anchors the size delta is the whole size, whatever the parent's.
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta({PreferredWidth(), PreferredHeight()});
}

void RawImage::OnPaint(const PaintContext& context, const engine::Rect& rect) {
  context.Rect(rect, uvRect, texture ? texture : Texture::White(), DrawColor());
}

}  // namespace engine
