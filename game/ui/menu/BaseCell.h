#pragma once
// The base of the cells that the map and weapon strips lay out by hand. Geometry helpers work on
// the cell's own rectangle; the edge setters zero the other axis, since strip cells are anchored at
// the strip's vertical middle.
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace OVFramework::Framework::UI {

class BaseCellBase : public engine::Behaviour {
 public:
  engine::RectTransform* rectTransform() const {
    if (!rect) rect = GetComponent<engine::RectTransform>();
    return rect.get();
  }

  void SetAnchors(const engine::Vector2& min, const engine::Vector2& max) {
    rectTransform()->SetAnchorMin(min);
    rectTransform()->SetAnchorMax(max);
  }
  void SetSizeDelta(const engine::Vector2& size) { rectTransform()->SetSizeDelta(size); }
  void SetSizeDelta(float x, float y) { SetSizeDelta({x, y}); }
  void SetOffsetVertical(float top, float bottom) {
    auto* r = rectTransform();
    r->SetOffsetMin({r->OffsetMin().x, bottom});
    r->SetOffsetMax({r->OffsetMax().x, -top});
  }
  void SetOffsetHorizontal(float left, float right) {
    auto* r = rectTransform();
    r->SetOffsetMin({left, r->OffsetMin().y});
    r->SetOffsetMax({-right, r->OffsetMax().y});
  }
  float Width() const { return rectTransform()->SizeDelta().x; }
  void SetWidth(float v) { SetSizeDelta({v, rectTransform()->SizeDelta().y}); }
  float Height() const { return rectTransform()->SizeDelta().y; }
  void SetHeight(float v) { SetSizeDelta({rectTransform()->SizeDelta().x, v}); }

  // Corners: bottom left, top left, top right, bottom right.
  float Left() const { return rectTransform()->AnchoredPosition().x + Corner(0).x; }
  float Right() const { return rectTransform()->AnchoredPosition().x + Corner(2).x; }
  float Top() const { return rectTransform()->AnchoredPosition().y + Corner(1).y; }
  float Bottom() const { return rectTransform()->AnchoredPosition().y + Corner(3).y; }
  float CenterX() const { return Left() + (Right() - Left()) * 0.5f; }
  void SetLeft(float v) { rectTransform()->SetAnchoredPosition({v - Corner(0).x, 0}); }
  void SetRight(float v) { rectTransform()->SetAnchoredPosition({v - Corner(2).x, 0}); }
  void SetTop(float v) { rectTransform()->SetAnchoredPosition({0, v - Corner(1).y}); }
  void SetBottom(float v) { rectTransform()->SetAnchoredPosition({0, v - Corner(3).y}); }

 private:
  engine::Vector3 Corner(int i) const {
    return rectTransform()->GetLocalCorners()[static_cast<std::size_t>(i)];
  }
  mutable engine::Ref<engine::RectTransform> rect;
};

template <class T>
class BaseCell : public BaseCellBase {
 public:
  virtual void UpdateContent(T* item) = 0;
};

}  // namespace OVFramework::Framework::UI
