/*
 * Supplies a bare world in which menu parts can be tested without the game's scenes. MenuWorld
 * registers the UI types and builds a canvas; the helpers then hang windows, popups and plain
 * children under it, with fades attached where asked. Windows and popups start inactive, so a test
 * has to show them, and nothing moves until Frames is called.
 */
#pragma once
// A headless world with the UI types and small window, popup and screen objects built in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiTestDriver.h"
#include "game/ui/UiGameTypes.h"
#include "game/ui/menu/UIPopupWindow.h"
#include "game/ui/menu/UIWindow.h"

namespace menu_test {

using namespace OVFramework::Framework::UI;

inline engine::WorldOptions NoAssets() {
  engine::WorldOptions o;
  o.loadSettings = false;
  return o;
}

// Types are registered before the first component is added. The console setting belongs to the
// whole process, so the destructor turns it back on for later tests.
class MenuWorld {
 public:
  MenuWorld() : world(NoAssets()), ui(world) {
    engine::Log::SetConsole(false);
    engine::RegisterUiTypes();
    GameUi::RegisterGameUiTypes();
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    ui.Events();
  }
  ~MenuWorld() { engine::Log::SetConsole(true); }

  // A fade of `seconds` on the object, written disabled as layouts have it.
  static engine::TweenAlpha* AddFade(engine::GameObject& g, float seconds) {
    // A window may get several fades, so the group is added only by the first and shared by the
    // rest.
    if (!g.GetComponent<engine::CanvasGroup>()) g.AddComponent<engine::CanvasGroup>();
    auto* t = g.AddComponent<engine::TweenAlpha>();
    t->SetEnabled(false);
    t->from = 0;
    t->to = 1;
    t->duration = seconds;
    return t;
  }

  engine::GameObject* Child(const std::string& name) {
    auto* g = engine::GameObject::Create(name);
    g->AddComponent<engine::RectTransform>();
    g->transform().SetParent(&canvas->transform(), false);
    return g;
  }

  // A hidden window with `tweens` fades of `seconds` (null entries when `nullEntries`).
  UIWindow* Window(const std::string& name, int tweens = 1, float seconds = 0.25f) {
    auto* g = Child(name);
    auto* w = g->AddComponent<UIWindow>();
    // Durations grow with the index: three tweens at 0.25 last 0.25, 0.5 and 0.75 seconds, so the
    // last one added ends last.
    for (int i = 0; i < tweens; ++i)
      w->_tweeners.emplace_back(AddFade(*g, seconds * static_cast<float>(i + 1)));
    g->SetActive(false);
    return w;
  }

  // P lets a test build its own kind of popup. With tween false the popup keeps its _tween as
  // constructed, for the case without a fade.
  template <class P = UIPopupWindow>
  P* Popup(const std::string& name, bool tween = true) {
    auto* g = Child(name);
    auto* p = g->AddComponent<P>();
    if (tween) p->_tween = AddFade(*g, 0.25f);
    g->SetActive(false);
    return p;
  }

  void Frames(int n) { world.RunFrames(n); }

  // Declared before ui, which is built on it and so has to be destroyed first.
  engine::World world;
  engine::UiTestDriver ui;
  engine::GameObject* canvas = nullptr;
};

}  // namespace menu_test
