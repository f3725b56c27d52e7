/*
 * Each button handler names one screen type and passes it through Open to the bound control; with
 * no control bound, a tap does nothing.
 */
#include "game/ui/menu/UIHomeWindow.h"

using OVFramework::Framework::UI::UIScreenType;

void UIHomeWindow::Open(UIScreenType type) {
  if (_control) _control->ShowScreen(type);
}

void UIHomeWindow::OnShop() { Open(UIScreenType::Shop); }
void UIHomeWindow::OnMap() { Open(UIScreenType::Map); }
void UIHomeWindow::OnTalent() { Open(UIScreenType::Skills); }
void UIHomeWindow::OnRanking() { Open(UIScreenType::LeadBoard); }
void UIHomeWindow::OnTeam() { Open(UIScreenType::Team); }
void UIHomeWindow::OnPlayerInfo() { Open(UIScreenType::PlayerInfo); }
