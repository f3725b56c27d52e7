#pragma once
// The real start-up up to the menu scene, with the headless UI driver over it and captures of
// the screen for the picture checks.
#include <cstdlib>
#include <string>

#include "engine/render/FrameCapture.h"
#include "engine/ui/UiTestDriver.h"
#include "game/core/App.h"
#include "game/ui/menu/UIControl.h"
#include "tests/e2e/E2eApp.h"

namespace menu_test {

class MenuRun {
 public:
  MenuRun() : run(install), ui(*run.world) {
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::Error) errors += std::string(line) + "\n";
    });
  }
  ~MenuRun() { engine::Log::RemoveSink(sink); }

  // Up to the home screen, the splash's waits and the screen's entry included.
  bool Start() {
    if (run.Start(900) < 0) return false;
    Frames(80);  // the balance counts up for a second
    return Control() != nullptr;
  }
  OVFramework::Framework::UI::UIControl* Control() const {
    return OVFramework::Framework::UI::UIControl::Instance();
  }
  ProfileData* User() const { return e2e::App::User(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) run.world->Frame();
  }
  bool Tap(const std::string& path) {
    bool hit = ui.Click(path);
    Frames(20);  // the transitions of what the tap opened
    return hit;
  }
  std::string Window(const std::string& name) const { return "Canvas/Windows/" + name; }
  std::string Popup(const std::string& name) const { return "Canvas/Popups/" + name; }

  // A picture of the screen; saved under $VARDOSK_MENU_SHOTS when that is set (for looking at).
  bool Capture(engine::CapturedFrame& frame, const std::string& name) {
    std::string error;
    if (!engine::CaptureFrame(*run.world, frame, &error)) return false;
    if (const char* dir = std::getenv("VARDOSK_MENU_SHOTS"))
      frame.WritePng(std::string(dir) + "/" + name + ".png");
    return true;
  }

  std::string errors;  // error lines of the run, for failure messages
  int sink = 0;
  e2e::Installation install;
  e2e::GameRun run;
  engine::UiTestDriver ui;
};

}  // namespace menu_test
