/*
 * Keeps a set of toggles mutually exclusive. Members are stored as refs, and each pass over them
 * works on a fresh list of those that still resolve, so the stored list is not walked while
 * callbacks run. Switching one on sends the others off through NotifyToggleOn, and
 * EnsureValidState repairs the set.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles)
    if (Toggle* t = r.get()) out.push_back(t);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->IsOn()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  for (auto& r : toggles)
    if (r.get() == &toggle) return;
  toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  // Entries whose toggle no longer resolves are swept out along with the given one.
  std::erase_if(toggles, [&](const Ref<Toggle>& r) { return !r || r.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  for (Toggle* t : Toggles()) {
    if (t == &toggle || !t->IsOn()) continue;
    // Bypass the strict rule: the group itself hands the "on" over.
    t->isOn = false;
    t->ShowState();
    if (sendCallback) {
      t->onValueChanged.Invoke(false);
      MessageBinding::InvokeAll(t->onValueChangedHandlers, MessageArg(0));
    }
  }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool previous = allowSwitchOff;
  // Strictness is lifted for the loop so the last toggle that is on can go off too.
  allowSwitchOff = true;
  for (Toggle* t : Toggles()) {
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = previous;
}

void ToggleGroup::EnsureValidState() {
  auto all = Toggles();
  if (!allowSwitchOff && !AnyTogglesOn() && !all.empty()) all.front()->SetIsOn(true);
  auto on = ActiveToggles();
  // With A, B and C registered in that order and B and C on, B stays on and C goes off.
  if (on.size() > 1) NotifyToggleOn(*on.front());
}

}  // namespace engine
