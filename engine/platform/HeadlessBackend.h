#pragma once
// A backend without a window or GL: a fixed screen size (1280×720 by default), events injected by tests
// or tools, and a clipboard kept in memory. Frames are simulated but never drawn.
#include <deque>
#include <string>

#include "engine/platform/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  bool Open(const WindowOptions& options) override;
  void Close() override;
  bool HasGraphics() const override { return false; }
  void PollEvents(World& world) override;
  void Present() override { ++presentedFrames; }

  void SetFullscreen(bool value) override { fullscreen = value; }
  bool Fullscreen() const override { return fullscreen; }
  void SetVsync(bool value) override { vsync = value; }
  bool Vsync() const override { return vsync; }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  std::string ClipboardText() const override { return clipboard; }
  void SetCursorLockMode(CursorLockMode mode) override { cursorLock = mode; }
  void SetCursorVisible(bool value) override { cursorVisible = value; }

  // Queues an event for the next PollEvents.
  void Inject(const WindowEvent& event) { pending.push_back(event); }
  // Changes the screen size at once, as a resize event would.
  void SetScreenSize(int newWidth, int newHeight);
  void SetDpi(float value) { dpi = value; }
  int PresentedFrames() const { return presentedFrames; }

 private:
  std::deque<WindowEvent> pending;
  std::string clipboard;
  bool fullscreen = false;
  bool vsync = false;
  int presentedFrames = 0;
};

}  // namespace engine
