#pragma once
// Clicked with the left button (or a finger) while interactable: raises onClick and then the
// handlers bound in the layout ("onClick": [{"target": ..., "message": ..., "argument": ...}]).
#include <vector>

#include "engine/base/Event.h"
#include "engine/tween/MessageBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  std::vector<MessageBinding> onClickHandlers;

  // What a click does, callable from code (does nothing when not interactable).
  void Press();
  void OnPointerClick(PointerEventData& data) override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("onClick", onClickHandlers);
  }
};

}  // namespace engine
