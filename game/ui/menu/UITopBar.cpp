/*
 * Keeps the coin text in line with the balance, or with a frozen snapshot while the lock is held,
 * and routes the bar's buttons to screens. Balance events, screen changes and a per-frame check of
 * the lock all lead into Refresh, which redraws everything from current state.
 */
#include "game/ui/menu/UITopBar.h"

#include "game/core/App.h"
#include "game/gameplay/TopBarLock.h"
#include "game/ui/menu/UIPackStoreWindow.h"

using OVFramework::Framework::App;
using OVFramework::Framework::UI::UIScreenType;

UITopBar::Values UITopBar::Values::Now() {
  // Stays at zero coins when the app or its user is not there.
  Values v;
  if (App::IsVaild())
    if (auto* user = App::User()) v.SoftCurrency = user->SoftCurrency();
  return v;
}

bool UITopBar::Locked() { return TopBarLock::Locked(); }
void UITopBar::SetLocked(bool value) { TopBarLock::SetLocked(value); }

void UITopBar::OnEnable() {
  UIWindow::OnEnable();
  // The menu shows no level's reward: a lock still held comes from a level left early.
  if (_control) TopBarLock::SetLocked(false);
  if (App::IsVaild())
    if (auto* user = App::User())
      balanceChanged = user->OnSoftCurrencyChanged.Subscribe([this](int, int) { Refresh(); });
  if (_control) screenChanged = _control->ScreenChanged.Subscribe([this](auto*) { Refresh(); });
  auto snapshot = TopBarLock::LockedSoftCurrency();
  _current = snapshot ? Values{*snapshot} : Values::Now();
  // Has to precede the call below, as Refresh does nothing until this is set.
  activated = true;
  Refresh();
}

void UITopBar::OnDisable() {
  screenChanged.Reset();
  balanceChanged.Reset();  // safe when the profile went first
}

void UITopBar::Update() {
  // Lock changes arrive by polling, not by event, so they show on the next update.
  if (TopBarLock::TakeDirty()) Refresh();
}

void UITopBar::Refresh() {
  if (!activated) return;
  if (_softCurrencyText) {
    // With a snapshot of 100 held while the balance rises to 150, the text stays at 100 without
    // animating. Once the lock is released, the other branch takes it to 150.
    if (auto snapshot = TopBarLock::LockedSoftCurrency(); TopBarLock::Locked() && snapshot)
      _softCurrencyText->SetNonAnimatedValue(*snapshot);
    else
      _softCurrencyText->SetValue(Values::Now().SoftCurrency, 1, 0, false);
  }
  // Without a controller or a current screen this is false, so the home button shows and the exit
  // button is hidden.
  bool home =
      _control && _control->CurrentScreen() && _control->CurrentScreen()->ScreenType() == UIScreenType::Home;
  if (_exitGameObj) _exitGameObj->SetActive(home);
  if (_homeObj) _homeObj->SetActive(!home);
}

void UITopBar::Go(UIScreenType type) {
  if (_control)
    _control->ShowScreen(type);
  else
    App::GoToMenu(type);
}

void UITopBar::OnOption() { Go(UIScreenType::Option); }
void UITopBar::OnHome() { Go(UIScreenType::Home); }
void UITopBar::OnPlayerInfo() { Go(UIScreenType::PlayerInfo); }
void UITopBar::OnTalent() { Go(UIScreenType::Skills); }
void UITopBar::OnRanking() { Go(UIScreenType::LeadBoard); }

void UITopBar::OnExit() {
  if (_control)
    _control->BackAction();
  else
    App::GoToMenu(UIScreenType::Home);
}

void UITopBar::OnCoinPlus() {
  // Chosen before the screen is opened, so the store already has its type when it appears.
  UIPackStoreWindow::StoreType = UIPackStoreWindow::PackStoreType::Coin;
  Go(UIScreenType::PackStore);
}

void UITopBar::OnPackage() {
  UIPackStoreWindow::StoreType = UIPackStoreWindow::PackStoreType::Package;
  Go(UIScreenType::PackStore);
}
