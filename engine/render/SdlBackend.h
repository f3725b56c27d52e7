#pragma once
// The windowed backend: an SDL2 window with an OpenGL 3.3 core context (functions through libepoxy).
// It owns SDL's video subsystem; audio and input start their own subsystems. Every SDL event it polls
// goes to the event hooks first (input plugs in there), then window events become world messages.
#include <functional>
#include <thread>

#include "engine/base/Event.h"
#include "engine/platform/Backend.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  bool Open(const WindowOptions& options) override;
  // Opens the window on a worker thread, so the caller can load its first scene meanwhile (starting
  // the GL driver takes about a tenth of a second). Open, or FinishOpen, waits for it and makes the GL
  // context current on the calling thread; nothing else may touch SDL's video in between.
  void BeginOpen(const WindowOptions& options);
  bool FinishOpen();
  void Close() override;
  bool HasGraphics() const override { return context != nullptr; }
  void PollEvents(World& world) override;
  void Present() override;
  void WaitEvents(int timeoutMs) override;

  void SetFullscreen(bool value) override;
  bool Fullscreen() const override;
  void SetVsync(bool value) override;
  bool Vsync() const override { return vsync; }
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() const override;
  void SetCursorLockMode(CursorLockMode mode) override;
  void SetCursorVisible(bool value) override;

  // Called for every polled SDL event, in subscription order, before the backend handles it.
  [[nodiscard]] Subscription AddEventHook(std::function<void(const SDL_Event&)> hook) {
    return hooks.Subscribe(std::move(hook));
  }
  SDL_Window* NativeWindow() const { return window; }
  // The last Open failed because there is no display at all (rather than a driver problem).
  bool NoDisplay() const { return noDisplay; }
  // "4.5 (Core Profile) Mesa ..." once open.
  const std::string& GlVersion() const { return glVersion; }

 private:
  // The window and its context (any thread), then the context made current and the backend live.
  bool Create(const WindowOptions& options);
  bool Activate(const WindowOptions& options);
  void RefreshSize();

  SDL_Window* window = nullptr;
  void* context = nullptr;
  bool vsync = false;
  bool videoStarted = false;
  bool noDisplay = false;
  std::string glVersion;
  Event<const SDL_Event&> hooks;
  std::thread opener;
  WindowOptions pending;
  bool opened = false;
};

}  // namespace engine
