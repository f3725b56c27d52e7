#pragma once
// At most one toggle of the group is on; with allowSwitchOff false, exactly one once any is.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
 public:
  bool AllowSwitchOff() const { return allowSwitchOff; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> Toggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // With switching off not allowed, turns the first toggle on when none is, and keeps only the
  // first one on when several are.
  void EnsureValidState();

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  // A member turned on: the others go off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

  void Start() override { EnsureValidState(); }

  template <class V>
  void Fields(V& v) {
    v("allowSwitchOff", allowSwitchOff);
  }

 private:
  bool allowSwitchOff = false;
  std::vector<Ref<Toggle>> toggles;
};

}  // namespace engine
