#include "game/ui/menu/UIItemToggle.h"

void UIItemToggle::ShowTitle() {
  if (_label && _data) _label->SetText(_data->Title());
}

void UIItemToggle::OnEnable() { ShowTitle(); }

void UIItemToggle::SetData(OVFramework::Framework::Data::ItemData* data) {
  _data = data;
  ShowTitle();
}

void UIItemToggle::SetSelected(bool value) {
  // Without notifying, so the step below runs once whether or not the toggle is bound to it.
  if (_toggle) _toggle->SetIsOnWithoutNotify(value);
  OnToggleValueChanged(value);
}

void UIItemToggle::OnToggleValueChanged(bool selected) {
  if (selected) OnSelected(_data);
}
