/*
 * Records that the pack store has been opened, scrolls it to the end chosen by the static
 * StoreType, and hides the package button's dot once that record exists.
 */
#include "game/ui/menu/UIPackStoreWindow.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"

void UIPackStoreWindow::OnEnable() {
  auto& store = engine::KeyValueStore::Default();
  store.SetInt(PackageShowedKey, 1);
  store.Save();
  StartRoutine(ScrollToTab());
}

engine::Routine UIPackStoreWindow::ScrollToTab() {
  co_await engine::Wait::Seconds(0.1f);
  if (!_scroll) co_return;
  // StoreType is read after the wait, so a value set just after enabling still counts.
  if (StoreType == PackStoreType::Coin) _scroll->SetHorizontalNormalizedPosition(1);
  if (StoreType == PackStoreType::Package) _scroll->SetHorizontalNormalizedPosition(0);
}

void UIPackageButton::OnEnable() {
  if (_redDot && engine::KeyValueStore::Default().GetInt(UIPackStoreWindow::PackageShowedKey) != 0)
    _redDot->SetActive(false);
}

void UIPackageButton::Update() {
  // Testing ActiveSelf first spares the key lookup on each frame once the dot is hidden.
  if (_redDot && _redDot->ActiveSelf() &&
      engine::KeyValueStore::Default().GetInt(UIPackStoreWindow::PackageShowedKey) != 0)
    _redDot->SetActive(false);
}
