#pragma once
// A tooltip bubble shown at a world point: it slides in from a fraction of its offset, opens upside
// down above the point near the canvas's lower edge, opens below the point where it would run under
// the top of the canvas, and shifts its background inward near a side.
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/menu/UIPopupWindow.h"

namespace OVFramework::Framework::UI {

class UIInfoPopup : public UIPopupWindow {
 public:
  engine::Vector2 _offset{0, 0};
  engine::Ref<engine::RectTransform> _container;
  engine::Ref<engine::RectTransform> _bgRect;
  engine::Ref<engine::RectTransform> _canvasRect;
  float _deltaRate = 0.4f;
  float _slideSeconds = 0.3f;
  float _topInset = 0;  // what covers the canvas's top (a bar), in canvas units

  virtual void Show(const engine::Vector3& pos, Callback callback);
  using UIPopupWindow::Show;

  template <class V>
  void Fields(V& v) {
    UIPopupWindow::Fields(v);
    v("_offset", _offset);
    v("_container", _container);
    v("_bgRect", _bgRect);
    v("_canvasRect", _canvasRect);
    v("_deltaRate", _deltaRate);
    v("_topInset", _topInset);
  }
};

}  // namespace OVFramework::Framework::UI
