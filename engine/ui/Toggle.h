#pragma once
// An on/off switch: a click flips it; its graphic (the check mark) shows only while on. In a
// group, turning one on turns the others off, and the last one on cannot be switched off unless
// the group allows it. Bound handlers get the new state as 1 or 0 unless they carry an argument.
#include <vector>

#include "engine/base/Event.h"
#include "engine/tween/MessageBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;
  std::vector<MessageBinding> onValueChangedHandlers;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* Group() const { return group.get(); }
  void SetGroup(ToggleGroup* value);
  Graphic* CheckGraphic() const { return graphic.get(); }
  void SetCheckGraphic(Graphic* value);

  void OnPointerClick(PointerEventData& data) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("isOn", isOn);
    v("graphic", graphic);
    v("group", group);
    v("onValueChanged", onValueChangedHandlers);
  }

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowState();

  bool isOn = true;
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  Ref<ToggleGroup> registeredWith;
};

}  // namespace engine
