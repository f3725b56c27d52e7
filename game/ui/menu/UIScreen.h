#pragma once
// Names a menu screen: its type, the windows it is made of, and whether leaving it pushes it on the
// back stack.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/UIScreenType.h"
#include "game/ui/menu/UIWindow.h"

namespace OVFramework::Framework::UI {

class UIScreen : public engine::Behaviour {
 public:
  UIScreenType _screenType = UIScreenType::Home;
  std::vector<engine::Ref<UIWindow>> _windows;
  bool _canBack = true;

  UIScreenType ScreenType() const { return _screenType; }
  const std::vector<engine::Ref<UIWindow>>& Windows() const { return _windows; }
  bool CanBack() const { return _canBack; }
  bool HasWindows() const {
    for (auto& w : _windows)
      if (w) return true;
    return false;
  }

  template <class V>
  void Fields(V& v) {
    v("_screenType", _screenType);
    v("_windows", _windows);
    v("_canBack", _canBack);
  }
};

}  // namespace OVFramework::Framework::UI
