#pragma once
// The window and its events, behind one interface so the same game code runs in a window (SdlBackend,
// engine/render) and without one (HeadlessBackend). One backend is current at a time; the Screen, Cursor
// and Clipboard facades read it.
#include <string>

namespace engine {

class World;

struct WindowOptions {
  std::string title = "Vardosk";
  int width = 1280;  // window size in screen coordinates (pixels on a low-DPI screen)
  int height = 720;
  bool fullscreen = false;
  bool vsync = false;
  bool resizable = true;
  bool highDpi = true;  // ask for a drawable at the display's full resolution
};

enum class CursorLockMode { None, Locked, Confined };

// What the window tells the game, already translated from the native event.
struct WindowEvent {
  enum class Kind { Quit, Resized, FocusGained, FocusLost, Paused, Resumed };
  Kind kind = Kind::Quit;
  int width = 0;  // drawable size for Resized
  int height = 0;
};

class Backend {
 public:
  Backend();
  virtual ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // The backend opened last and not closed yet; null when there is none.
  static Backend* Current();

  // Opens the window (and its GL context). Returns false, with Error() set, when it cannot.
  virtual bool Open(const WindowOptions& options) = 0;
  virtual void Close() = 0;
  bool IsOpen() const { return open; }
  // True when frames really reach a GL context; false for the headless backend.
  virtual bool HasGraphics() const = 0;
  const std::string& Error() const { return error; }

  // Reads pending native events, hands each to the native hooks, and turns the window's own events into
  // world messages: Quit → RequestQuit, focus → SendApplicationFocus, minimise or going to the
  // background → SendApplicationPause(true) and back (each change is sent once).
  virtual void PollEvents(World& world) = 0;
  // Shows the finished frame.
  virtual void Present() = 0;
  // Blocks until an event is pending or `timeoutMs` passed (used while paused); returns at once headless.
  virtual void WaitEvents(int /*timeoutMs*/) {}

  // Drawable size in pixels (larger than the window on high-DPI screens).
  int Width() const { return width; }
  int Height() const { return height; }
  float Dpi() const { return dpi; }
  bool Focused() const { return focused; }
  bool Paused() const { return paused; }

  virtual void SetFullscreen(bool value) = 0;
  virtual bool Fullscreen() const = 0;
  virtual void SetVsync(bool value) = 0;
  virtual bool Vsync() const = 0;

  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() const = 0;

  virtual void SetCursorLockMode(CursorLockMode mode) = 0;
  CursorLockMode CursorLock() const { return cursorLock; }
  virtual void SetCursorVisible(bool value) = 0;
  bool CursorVisible() const { return cursorVisible; }

 protected:
  // Applies a translated event to this backend's state and to the world.
  void Deliver(const WindowEvent& event, World& world);
  void MarkOpen(bool value);

  std::string error;
  int width = 0;
  int height = 0;
  float dpi = 96.0f;
  bool focused = true;
  bool paused = false;
  CursorLockMode cursorLock = CursorLockMode::None;
  bool cursorVisible = true;

 private:
  bool open = false;
};

}  // namespace engine
