/*
 * Fills in the shortfall message and closes the notice by itself on a timeout or once enough soft
 * currency has arrived, in which case the stored action runs first; OnEarn leads to the coin store
 * instead.
 */
#include "game/ui/menu/UINotEnoughCurrency.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/App.h"
#include "game/ui/menu/MenuTexts.h"
#include "game/ui/menu/UIPackStoreWindow.h"

using namespace OVFramework::Framework;

void UINotEnoughCurrency::Show(Store::Currency currency, int need, std::function<void()> action) {
  UIBuyNotEnoughCurrency::Show(currency, need, std::move(action));
  _timeShow = engine::Time::UnscaledTime();
}

void UINotEnoughCurrency::UpdateUI() {
  int balance = App::IsVaild() && App::User() ? App::User()->SoftCurrency() : 0;
  std::string_view currencyKey = _currency == Store::Currency::Soft   ? "Soft"
                                 : _currency == Store::Currency::Hard ? "Hard"
                                                                      : "Free";
  if (_txtMessage)
    _txtMessage->SetText(MenuTexts::Format(_messageString, _need - balance, MenuTexts::Get(currencyKey)));
}

void UINotEnoughCurrency::OnEnable() {
  if (!App::IsVaild() || !App::User()) return;
  balanceChanged = App::User()->OnSoftCurrencyChanged.Subscribe([this](int, int now) {
    // With _need at 100, a change to 99 does nothing and a change to 100 runs the action.
    if (gameObject().ActiveInHierarchy() && _currency == Store::Currency::Soft && now >= _need) {
      Action();
      Dismiss();
    }
  });
}

void UINotEnoughCurrency::OnDisable() { balanceChanged.Reset(); }

void UINotEnoughCurrency::Update() {
  if (_autoHide && !_dismissing && engine::Time::UnscaledTime() - _timeShow > _duration) Dismiss();
}

void UINotEnoughCurrency::OnEarn() {
  Dismiss();
  // StoreType is static and read by the store window after it is enabled, so it is set before the
  // screen is shown.
  UIPackStoreWindow::StoreType = UIPackStoreWindow::PackStoreType::Coin;
  if (_control) _control->ShowScreen(UI::UIScreenType::PackStore);
}
