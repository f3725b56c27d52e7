#pragma once
// An on-screen hold button: pressed by a finger (or the left mouse button) it holds a virtual
// button of `buttonName` until that pointer lifts, so readers see the usual down, held and up
// edges ("Switch Weapon" acting on release, "Pause" on press). Several buttons may share a name
// (two fire buttons): the name is held while any of them is. Also raises onDown/onUp and the
// handlers bound in the layout, for screens that want the edges without the registry.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/tween/MessageBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class TouchButton : public Selectable {
 public:
  bool Held() const { return pointer != kNone; }
  // How many buttons hold `name` now.
  static int HoldCount(std::string_view name);

  Event<> onDown;
  Event<> onUp;
  std::vector<MessageBinding> onDownHandlers;
  std::vector<MessageBinding> onUpHandlers;

  void OnDisable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("buttonName", buttonName);
    v("onDown", onDownHandlers);
    v("onUp", onUpHandlers);
  }

  std::string buttonName = "Fire1";

 private:
  static constexpr int kNone = -1000;
  void Let();

  int pointer = kNone;
  std::string heldName;  // the name pressed, should the field change while held
};

}  // namespace engine
