#pragma once
// The popup bases of a purchase: the thanks shown after it and the notice shown when the balance is
// short (with the retry to run once it suffices).
#include <functional>

#include "game/model/IBuyable.h"
#include "game/model/StoreTypes.h"
#include "game/ui/menu/UIPopupWindow.h"

namespace OVFramework::Framework::Store::UI {

class UIBuyThanks : public Framework::UI::UIPopupWindow {
 public:
  void Show(IBuyable* buyable) { Show(buyable, {}); }
  void Show(IBuyable* buyable, Callback callback) {
    _buyable = buyable;
    UpdateUI();
    if (buyable) UIPopupWindow::Show(std::move(callback));
  }
  using UIPopupWindow::Show;
  virtual void UpdateUI() {}
  IBuyable* Buyable() const { return _buyable; }

 protected:
  IBuyable* _buyable = nullptr;
};

class UIBuyNotEnoughCurrency : public Framework::UI::UIPopupWindow {
 public:
  virtual void Show(Currency currency, int need, std::function<void()> action) {
    _currency = currency;
    _need = need;
    _action = std::move(action);
    UpdateUI();
    UIPopupWindow::Show();
  }
  using UIPopupWindow::Show;
  virtual void UpdateUI() {}
  void Action() {
    if (_action) _action();
  }
  Currency GetCurrency() const { return _currency; }
  int Need() const { return _need; }

 protected:
  Currency _currency = Currency::Soft;
  int _need = 0;
  std::function<void()> _action;
};

}  // namespace OVFramework::Framework::Store::UI
