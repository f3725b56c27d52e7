/*
 * Draws the soft-currency price of a buyable and carries out its purchase. Set stores the offer
 * and Redraw asks the store whether it can be sold, then shows or hides the price and raises
 * Updated. BuySoftCurrency goes either to the not-enough popup, whose retry enters the same method
 * again, or to the store, whose answer opens the thanks popup and redraws the panel.
 */
#include "game/ui/menu/UIBuyPanel.h"

#include "engine/scene/GameObject.h"
#include "game/core/App.h"
#include "game/core/IntFormattingExtension.h"
#include "game/model/Store.h"
#include "game/ui/menu/MenuTexts.h"
#include "game/ui/menu/UIBuyPopups.h"
#include "game/ui/menu/UIControl.h"

namespace OVFramework::Framework::Store::UI {

namespace {
Store* TheStore() { return App::IsVaild() ? App::Store() : nullptr; }
}  // namespace

// A unit price of 50 and a quantity of 3 give 150; no value means there is no soft price.
std::optional<int> UIBuyPanel::SoftPrice() const {
  if (!_buyable) return std::nullopt;
  auto unit = _buyable->SoftCurrencyCost();
  if (!unit) return std::nullopt;
  return *unit * _quantity;
}

void UIBuyPanel::Set(IBuyable* buyable, IBuyable* off, int quantity, BuyOption allowedOption, bool force) {
  // The price is compared too, because the same buyable can cost something else by now, for
  // instance after an upgrade.
  if (!force && buyable == _buyable && quantity == _quantity && allowedOption == _allowedOptions &&
      (buyable ? buyable->SoftCurrencyCost() : std::nullopt) == drawnPrice)
    return;
  _buyable = buyable;
  _offBuyable = off;
  _allowedOptions = allowedOption;
  _quantity = quantity;
  Redraw();
}

void UIBuyPanel::SetBuyable(IBuyable* value) {
  if (value == _buyable) return;
  _buyable = value;
  if (_buyable) Redraw();
}

void UIBuyPanel::OnEnable() {
  if (_buyable) Redraw();
}

void UIBuyPanel::Redraw() {
  // Remembers the unit price, not the total, to match the comparison in Set.
  drawnPrice = _buyable ? _buyable->SoftCurrencyCost() : std::nullopt;
  _enabledOption = BuyOption::None;
  if (HasFlag(_allowedOptions, BuyOption::Soft) && ShowSoftSide()) _enabledOption = BuyOption::Soft;
  Updated.Invoke();
}

bool UIBuyPanel::ShowSoftSide() {
  if (!_softCurrencyObject) return false;
  Store* store = TheStore();
  if (_buyable && store && HasFlag(_allowedOptions, BuyOption::Soft)) {
    BuyResult r = store->CanBuy(_buyable, Currency::Soft, _quantity);
    // Results other than success and a short balance hide the price altogether.
    if (IsSuccess(r) || r == BuyResult::FailedNotEnoughCurrency) {
      _softCurrencyObject->SetActive(true);
      if (_softCurrencyLabel) {
        int price = SoftPrice().value_or(0);
        _softCurrencyLabel->SetText(price < 1 ? MenuTexts::Get(_softCurrencyFreeText)
                                              : Utilities::IntFormattingExtension::FormattedString(price));
      }
      return true;
    }
  }
  _softCurrencyObject->SetActive(false);
  return false;
}

UIBuyNotEnoughCurrency* UIBuyPanel::NotEnoughPopup() const {
  // A popup assigned to this panel wins; the menu's is used only if the flag allows it and a
  // UIControl exists.
  if (_notEnoughtCurrencyPopup) return _notEnoughtCurrencyPopup.get();
  auto* control = Framework::UI::UIControl::Instance();
  return _menuNotEnough && control ? control->GetPopup<UIBuyNotEnoughCurrency>() : nullptr;
}

UIBuyThanks* UIBuyPanel::ThanksPopup() const {
  if (_buyThanks) return _buyThanks.get();
  auto* control = Framework::UI::UIControl::Instance();
  return _menuThanks && control ? control->GetPopup<UIBuyThanks>() : nullptr;
}

void UIBuyPanel::BuySoftCurrency(ResultCallback result) {
  if (!_buyable) return;
  Store* store = TheStore();
  if (!store) {
    if (result) result(BuyResult::FailedCurrencyNotAvailable);
    return;
  }
  UIBuyNotEnoughCurrency* notEnough = NotEnoughPopup();
  // Without a popup the purchase goes on to the store, and the caller learns the outcome from its
  // result.
  if (notEnough && store->CanBuy(_buyable, Currency::Soft, _quantity) == BuyResult::FailedNotEnoughCurrency) {
    // The shortfall is measured against what the purchase costs, the quantity included.
    engine::Ref<UIBuyPanel> self(this);
    notEnough->Show(Currency::Soft, SoftPrice().value_or(0), [self, result] {
      // Starts over with the balance check, so a player who is still short sees the popup again.
      if (self) self->BuySoftCurrency(result);
    });
    return;
  }
  // Held separately because the panel may be given another buyable before the store answers.
  IBuyable* buyable = _buyable;
  engine::Ref<UIBuyPanel> self(this);
  store->Buy(buyable, Currency::Soft, _quantity, [self, buyable, result](BuyResult r) {
    if (self && IsSuccess(r))
      if (UIBuyThanks* thanks = self->ThanksPopup()) thanks->Show(buyable);
    // The caller gets the result even if the panel is gone. The handle is tested again afterwards,
    // since the callback itself may have destroyed the panel.
    if (result) result(r);
    if (self) self->Redraw();
  });
}

}  // namespace OVFramework::Framework::Store::UI
