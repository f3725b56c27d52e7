#pragma once
// The click sound of a button or other selectable widget on the same object (it follows the
// button's click rather than taking the pointer event, which belongs to the button).
#include <string_view>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Selectable.h"

namespace OVFramework::Framework::UI {

class UISoundExt : public engine::Behaviour {
 public:
  enum class Trigger {
    OnClick = 0,
    OnMouseOver,
    OnMouseOut,
    OnPress,
    OnRelease,
    Custom,
    OnEnable,
    OnDisable
  };

  Trigger _trigger = Trigger::OnClick;

  bool CanPlay() const;
  void OnClick();
  void Start() override;
  // How many clicks played (tests and the mute check).
  int Played() const { return played; }

  template <class V>
  void Fields(V& v) {
    v("_trigger", _trigger);
  }

 private:
  engine::Ref<engine::Selectable> _selectable;
  engine::Subscription clickSubscription;
  int played = 0;
};

}  // namespace OVFramework::Framework::UI

template <>
struct engine::EnumNames<OVFramework::Framework::UI::UISoundExt::Trigger> {
  static constexpr std::string_view names[] = {"OnClick",   "OnMouseOver", "OnMouseOut", "OnPress",
                                               "OnRelease", "Custom",      "OnEnable",   "OnDisable"};
};
