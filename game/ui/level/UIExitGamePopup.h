#pragma once
// The menu's quit confirmation, with a banner area when a rectangle ad or a promotion picture is
// ready.
#include "engine/base/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/menu/UIPopupWindow.h"

class UICrosspromotionRectBanner;

class UIExitGamePopup : public OVFramework::Framework::UI::UIPopupWindow {
 public:
  void OnExitGame();

  void OnEnable() override;
  void OnDisable() override;

  engine::Ref<engine::GameObject> _groupWithoutAds;
  engine::Ref<engine::GameObject> _groupWithAds;

  template <class V>
  void Fields(V& v) {
    UIPopupWindow::Fields(v);
    v("_groupWithoutAds", _groupWithoutAds);
    v("_groupWithAds", _groupWithAds);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIPopupWindow::RegisterMessages(m);
    m.Add("OnExitGame", &UIExitGamePopup::OnExitGame);
  }

 private:
  void ShowPromotion(UICrosspromotionRectBanner& promotion);

  engine::Ref<engine::GameObject> moved;  // the promotion banner, while placed over this popup
  engine::Vector2 savedPosition, savedSize;
};
