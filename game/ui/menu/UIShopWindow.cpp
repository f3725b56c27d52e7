/*
 * Flips the panels with their two labels and hands the back action to _control.
 */
#include "game/ui/menu/UIShopWindow.h"

void UIShopWindow::OnEnable() {
  // False first, because the toggle below inverts it to shown.
  _showPanel = false;
  TogglePanel();
}

void UIShopWindow::OnBack() {
  if (_control) _control->BackAction();
}

void UIShopWindow::TogglePanel() {
  _showPanel = !_showPanel;
  for (auto& p : _panels)
    if (p) p->SetActive(_showPanel);
  if (_panelShowLable) _panelShowLable->SetActive(_showPanel);
  if (_panelHideLable) _panelHideLable->SetActive(!_showPanel);
}
