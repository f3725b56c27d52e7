/*
 * Loads a menu layout from a file on disk and uses it as a player would. The fixture registers the
 * component types and writes the JSON as a prefab into a temporary asset folder. The test then
 * loads and instantiates it, clicks the button, plays the banner's fade, and finally clones the
 * live menu. MenuScreen records the messages it receives, which shows that bindings written as
 * text reach real methods, both from a click and from a finished tween.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TypeRegistration.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiTestDriver.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct MenuScreen : Behaviour {
  std::vector<std::string> calls;
  void OnPlay(std::string level) { calls.push_back("play " + level); }
  void OnFaded() { calls.push_back("faded"); }
  static void RegisterMessages(MessageMap<MenuScreen>& m) {
    m.Add("OnPlay", &MenuScreen::OnPlay);
    m.Add("OnFaded", &MenuScreen::OnFaded);
  }
};

// The "." targets are written on Play and Banner, yet they reach MenuScreen on the root object.
// MenuScreen, OnPlay and OnFaded must match the names registered in code.
constexpr const char* kMenu = R"({
  "name": "Menu",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "MenuScreen"}],
  "children": [
    {"name": "Play",
     "components": [
       {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [200, 60]},
       {"type": "Image", "color": "#3080FF"},
       {"type": "Button", "onClick": [{"target": ".", "message": "OnPlay", "argument": "1-3"}]}],
     "children": [
       {"name": "Label",
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "PLAY", "fontSize": 24, "alignment": "MiddleCenter", "raycastTarget": false}]}]},
    {"name": "Banner",
     "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80]},
       {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": false},
       {"type": "Image"},
       {"type": "TweenAlpha", "enabled": false, "from": 0, "to": 1, "duration": 0.5,
        "onFinished": [{"target": ".", "message": "OnFaded"}]}]}
  ]
})";

class LayoutFileTest : public ::testing::Test {
 protected:
  LayoutFileTest() {
    Log::SetConsole(false);
    // Types must be registered before the prefab is loaded, since the layout refers to them by
    // name.
    RegisterUiTypes();
    RegisterType<MenuScreen>("MenuScreen");
    fs::create_directories(root / "Resources");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(root / "Resources" / "Menu.prefab") << kMenu;
  }
  ~LayoutFileTest() override {
    fs::remove_all(root);
    Log::SetConsole(true);
  }
  // The process id keeps test runs at the same time from deleting each other's files.
  fs::path root = fs::temp_directory_path() / ("vardosk-ui-layout-" + std::to_string(::getpid()));
};

TEST_F(LayoutFileTest, LoadedLayoutBindsHandlersByNameAndPlaysItsTweens) {
  WorldOptions options;
  options.assets = root;
  options.loadSettings = false;
  World world(std::move(options));
  auto* prefab = Resources::Load<GameObject>("Menu");
  ASSERT_NE(prefab, nullptr) << world.Assets().LastError();
  GameObject* menu = Instantiate(*prefab);
  // The driver's paths begin with the root's name.
  menu->SetName("Menu");
  UiTestDriver ui(world);
  ui.Events();
  ui.Frames(2);

  EXPECT_EQ(ui.TextOf("Menu/Play"), "PLAY");
  EXPECT_TRUE(ui.IsVisible("Menu/Play"));
  // The banner is active but its group has alpha 0, which counts as not visible.
  EXPECT_FALSE(ui.IsVisible("Menu/Banner"));
  // The offset of -100 is taken from the screen's center at (640, 360), with y pointing up.
  EXPECT_EQ(ui.ScreenCenter("Menu/Play"), (Vector2{640, 260}));
  EXPECT_TRUE(ui.Click("Menu/Play"));  // the label lets the press through to the button
  auto* screen = menu->GetComponent<MenuScreen>();
  EXPECT_EQ(screen->calls, std::vector<std::string>{"play 1-3"});

  ui.Get<TweenAlpha>("Menu/Banner")->PlayForward();
  ui.Frames(30);
  EXPECT_FLOAT_EQ(ui.EffectiveAlpha("Menu/Banner"), 1);
  EXPECT_TRUE(ui.IsVisible("Menu/Banner"));
  EXPECT_EQ(screen->calls.back(), "faded");

  // A clone keeps its bindings inside its own tree.
  GameObject* copy = Instantiate(*menu);
  copy->SetName("Copy");
  ui.Frames(1);
  // The copy lies exactly over the original, so a pointer click could not single it out; Press
  // goes straight to its button.
  copy->GetComponentInChildren<Button>()->Press();
  EXPECT_EQ(copy->GetComponent<MenuScreen>()->calls, std::vector<std::string>{"play 1-3"});
  // Still only the click and the fade from before: the copy's press did not reach the original.
  EXPECT_EQ(screen->calls.size(), 2u);
}

}  // namespace
