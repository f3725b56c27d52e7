#pragma once
// The pack store, opened on its package or coin end. Opening it once clears the package button's dot
// for good.
#include "engine/scene/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/menu/UIWindow.h"

class UIPackStoreWindow : public OVFramework::Framework::UI::UIWindow {
 public:
  enum class PackStoreType { Package = 0, Coin = 1 };
  static inline PackStoreType StoreType = PackStoreType::Package;
  static constexpr const char* PackageShowedKey = "PackageShowed";

  engine::Ref<engine::ScrollRect> _scroll;

  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    UIWindow::Fields(v);
    v("_scroll", _scroll);
  }

 private:
  engine::Routine ScrollToTab();
};

class UIPackageButton : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _redDot;

  void OnEnable() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("_redDot", _redDot);
  }
};
