/*
 * Places the bubble at the point, picks the side it opens to, starts the slide and corrects the
 * background, then lets the base popup open with the callback. Without a container only that last
 * step runs.
 */
#include "game/ui/menu/UIInfoPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiTweens.h"

namespace OVFramework::Framework::UI {

void UIInfoPopup::Show(const engine::Vector3& pos, Callback callback) {
  engine::RectTransform* bubble = _container.get();
  if (bubble) {
    bubble->transform().SetPosition(pos);
    engine::Vector2 canvas = _canvasRect ? _canvasRect->Rect().Size() : engine::Vector2{0, 0};
    float w = canvas.x, h = canvas.y;
    float dy = _offset.y;
    bool flip = bubble->OffsetMin().y + dy < -h / 2;
    engine::Vector3 s = bubble->transform().LocalScale();
    s.y = flip ? -1.0f : 1.0f;
    bubble->transform().SetLocalScale(s);
    if (_bgRect) {
      engine::Vector3 bs = _bgRect->transform().LocalScale();
      bs.y = flip ? -1.0f : 1.0f;
      _bgRect->transform().SetLocalScale(bs);
    }
    if (flip) {
      dy = -dy;
    } else if (bubble->OffsetMax().y + dy > h / 2 - _topInset) {
      // Below the point instead, not mirrored: the bubble's text would turn over.
      dy = -dy;
    }
    engine::Vector2 start = bubble->AnchoredPosition();
    float y0 = start.y;
    // Starts part of the way along: an offset of 100 at rate 0.4 slides from 40 to 100.
    bubble->SetAnchoredPosition(start + engine::Vector2{_offset.x, dy * _deltaRate});
    engine::UiTweens::AnchorPosY(*bubble, y0 + dy, _slideSeconds);
    if (_bgRect) {
      _bgRect->SetPivot({0.5f, 0.5f});
      float width = bubble->Rect().width;
      float left = bubble->OffsetMin().x, right = bubble->OffsetMax().x;
      // Moving the pivot shifts the background the other way: 60 units past the left edge at width
      // 400 gives 0.5 - 0.15 = 0.35, which moves an equally wide background 60 to the right.
      if (width > 0) {
        if (left < -w / 2)
          _bgRect->SetPivot({0.5f + (w / 2 + left) / width, 0.5f});
        else if (right > w / 2)
          _bgRect->SetPivot({0.5f + (right - w / 2) / width, 0.5f});
      }
    }
  }
  UIPopupWindow::Show(std::move(callback));
}

}  // namespace OVFramework::Framework::UI
