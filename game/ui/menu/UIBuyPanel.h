#pragma once
// The price label and buy button of something sold for soft currency. A price the player cannot
// afford still shows; the button then opens the not-enough popup, whose retry buys once the balance
// has become enough.
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/model/IBuyable.h"
#include "game/model/StoreTypes.h"

namespace OVFramework::Framework::Store::UI {

class UIBuyThanks;
class UIBuyNotEnoughCurrency;

class UIBuyPanel : public engine::Behaviour {
 public:
  using ResultCallback = std::function<void(BuyResult)>;

  engine::Ref<engine::GameObject> _softCurrencyObject;
  engine::Ref<engine::Text> _softCurrencyLabel;
  std::string _softCurrencyFreeText = "menu.buy.free";
  engine::Ref<UIBuyNotEnoughCurrency> _notEnoughtCurrencyPopup;
  engine::Ref<UIBuyThanks> _buyThanks;
  // Panels inside window prefabs cannot name the scene's popups: without their own they use the
  // menu's (the talents panel turns the thanks off, its roulette announces the upgrade).
  bool _menuNotEnough = true;
  bool _menuThanks = true;

  void Set(IBuyable* buyable, IBuyable* off, int quantity, BuyOption allowedOption, bool force);
  IBuyable* Buyable() const { return _buyable; }
  void SetBuyable(IBuyable* value);
  IBuyable* OffBuyable() const { return _offBuyable; }
  BuyOption AllowedOption() const { return _allowedOptions; }
  BuyOption EnabledOption() const { return _enabledOption; }
  int Quantity() const { return _quantity; }
  // The price of one purchase: the unit price times the quantity.
  std::optional<int> SoftPrice() const;

  void BuySoftCurrency() { BuySoftCurrency({}); }
  void BuySoftCurrency(ResultCallback result);
  void Redraw();

  engine::Event<> Updated;

  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    v("_softCurrencyObject", _softCurrencyObject);
    v("_softCurrencyLabel", _softCurrencyLabel);
    v("_softCurrencyFreeText", _softCurrencyFreeText);
    v("_notEnoughtCurrencyPopup", _notEnoughtCurrencyPopup);
    v("_buyThanks", _buyThanks);
    v("_menuNotEnough", _menuNotEnough);
    v("_menuThanks", _menuThanks);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("BuySoftCurrency", static_cast<void (UIBuyPanel::*)()>(&UIBuyPanel::BuySoftCurrency));
  }

 private:
  bool ShowSoftSide();
  UIBuyNotEnoughCurrency* NotEnoughPopup() const;
  UIBuyThanks* ThanksPopup() const;
  IBuyable* _buyable = nullptr;
  IBuyable* _offBuyable = nullptr;
  BuyOption _allowedOptions = BuyOption::All;
  BuyOption _enabledOption = BuyOption::None;
  int _quantity = 1;
  std::optional<int> drawnPrice;
  // Deliberately not a weak handle: buyables are data assets that outlive every screen.
};

}  // namespace OVFramework::Framework::Store::UI
