/*
 * Holds an on/off state, shows it on a check graphic and keeps it in step with a ToggleGroup. The
 * assigned group can differ from registeredWith, which names the group this toggle has really
 * joined; joining needs an enabled toggle, and leaving goes by registeredWith.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Awake() {
  Selectable::Awake();
  ShowState();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group.get()) {
    g->RegisterToggle(*this);
    registeredWith = g;
  }
  ShowState();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = registeredWith.get()) g->UnregisterToggle(*this);
  registeredWith = nullptr;
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = registeredWith.get()) g->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* value) {
  if (ToggleGroup* old = registeredWith.get()) old->UnregisterToggle(*this);
  registeredWith = nullptr;
  group = value;
  if (value && IsActiveAndEnabled()) {
    value->RegisterToggle(*this);
    registeredWith = value;
    // Joining while on is reported like being switched on, so the group can react.
    if (isOn) value->NotifyToggleOn(*this);
  }
}

void Toggle::SetCheckGraphic(Graphic* value) {
  graphic = value;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.get()) {
    Color t = g->Tint();
    // Hides the mark through alpha alone and keeps its tint colour.
    t.a = isOn ? 1.0f : 0.0f;
    g->SetTint(t);
  }
}

void Toggle::Set(bool value, bool notify) {
  if (value == isOn) return;
  ToggleGroup* g = registeredWith.get();
  // The last toggle on in a strict group stays on.
  if (!value && g && !g->AllowSwitchOff() && IsActiveAndEnabled()) {
    bool other = false;
    for (Toggle* t : g->ActiveToggles()) other |= t != this;
    // The refusal comes before the state changes, so nobody is notified.
    if (!other) return;
  }
  isOn = value;
  ShowState();
  // The group hears first, before this toggle's own listeners run.
  if (isOn && g) g->NotifyToggleOn(*this, notify);
  if (notify) {
    // Guards the handler list in case a listener destroys this toggle.
    Ref<Toggle> self = this;
    onValueChanged.Invoke(isOn);
    if (self) MessageBinding::InvokeAll(onValueChangedHandlers, MessageArg(isOn ? 1 : 0));
  }
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !IsInteractable())
    return;
  SetIsOn(!isOn);
}

}  // namespace engine
