#pragma once
// Sells a powerup's store pack for coins, or one unit for a rewarded video, then flies copies of
// its icon to the button that opened it (on real time, so also while the game is paused).
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/weapons/Crosshair.h"
#include "game/model/PowerupData.h"
#include "game/ui/menu/UIPopupWindow.h"
#include "game/ui/menu/UIStoreItemPack.h"

namespace OVFramework::Framework::Powerup {

class UIBuyPowerupPopup : public UI::UIPopupWindow {
 public:
  using UIPopupWindow::Show;
  void Show(PowerupData* powerup, std::function<void()> callback, engine::Transform* btn);
  void OnVideoButtonClick();
  void OnBuySoftCurrency();
  // Flies `count` copies of the icon to the button, 0.1 s apart, then dismisses.
  void FlyIcons(int count);
  int IconsInFlight() const;
  const std::vector<engine::Ref<engine::GameObject>>& Flying() const { return flying; }

  void OnEnable() override;
  void OnDisable() override;

  engine::Ref<engine::Text> _txtName, _txtDesc;
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::Text> _txtPrice;  // may be absent
  // The pack's tile: its buy panel shows the price and the notice when coins are short.
  engine::Ref<Store::UI::UIStoreItemPack> _storeItemPack;  // may be absent
  engine::Ref<engine::GameObject> _videoButton;            // may be absent

  template <class V>
  void Fields(V& v) {
    UIPopupWindow::Fields(v);
    v("_txtName", _txtName);
    v("_txtDesc", _txtDesc);
    v("_imgIcon", _imgIcon);
    v("_txtPrice", _txtPrice);
    v("_storeItemPack", _storeItemPack);
    v("_videoButton", _videoButton);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIPopupWindow::RegisterMessages(m);
    m.Add("OnVideoButtonClick", &UIBuyPowerupPopup::OnVideoButtonClick);
    m.Add("OnBuySoftCurrency", &UIBuyPowerupPopup::OnBuySoftCurrency);
  }

 private:
  void Redraw();

  PowerupData* _powerup = nullptr;
  std::function<void()> _callback;  // kept, as given
  engine::Ref<engine::Transform> _buttonTransform;
  std::vector<engine::Ref<engine::GameObject>> flying;
  // The crosshairs hidden while the popup is up (the level runs on under it).
  std::vector<engine::Ref<Ferrox::UI::Crosshair>> hidden;
};

}  // namespace OVFramework::Framework::Powerup
