#pragma once
// A plain list of popups: whether any is on show, and showing those of a type.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/ui/menu/UIPopupWindow.h"

namespace OVFramework::Framework::UI {

class UIPopupManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<UIPopupWindow>> _popups;

  bool PopupShowing() const {
    for (auto& p : _popups)
      if (p && p->gameObject().ActiveInHierarchy()) return true;
    return false;
  }
  template <class T>
  void ShowPopup() {
    for (auto& p : _popups)
      if (auto* t = dynamic_cast<T*>(p.get())) t->Show();
  }

  template <class V>
  void Fields(V& v) {
    v("_popups", _popups);
  }
};

}  // namespace OVFramework::Framework::UI
