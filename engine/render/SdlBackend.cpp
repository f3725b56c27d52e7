/*
 * Opens an SDL window with a GL context in two steps. Create makes the window and context on
 * whichever thread calls it; Activate then makes the context current on the calling thread, reads
 * driver facts and marks the backend open. Open runs both in a row, while BeginOpen and FinishOpen
 * put a worker thread around Create. Once open, PollEvents drains SDL's queue and hands window
 * changes to Deliver, and Close tears down whatever was built.
 */
#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/base/Log.h"

namespace engine {

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::Open(const WindowOptions& options) {
  if (IsOpen()) return true;
  // A BeginOpen is under way, so its window is finished with the options it was given and the ones
  // passed here are ignored.
  if (opener.joinable()) return FinishOpen();
  if (!Create(options)) return false;
  return Activate(options);
}

void SdlBackend::BeginOpen(const WindowOptions& options) {
  if (IsOpen() || opener.joinable()) return;
  // The worker reads this copy, so the caller's options need not outlive the call. No lock guards
  // the result: FinishOpen looks at `opened` only after the join.
  pending = options;
  opened = false;
  opener = std::thread([this] {
    opened = Create(pending);
    // The context goes to the thread that draws.
    if (opened) SDL_GL_MakeCurrent(window, nullptr);
    // SDL keeps per-thread data (its error text) that it frees only for threads it made itself.
    SDL_TLSCleanup();
  });
}

bool SdlBackend::FinishOpen() {
  // A join leaves the thread unjoinable, so a second call lands here and just reports whether the
  // backend is open.
  if (!opener.joinable()) return IsOpen();
  opener.join();
  return opened && Activate(pending);
}

// GLX rather than EGL on X11: EGL starts the driver ~25 ms sooner, but Mesa's EGL presents a software
// frame without shared memory, a sixth slower a frame.
bool SdlBackend::Create(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  // Set before the later failure exits, because Close gives the subsystems back only when this is
  // true.
  videoStarted = true;
  // Without a display SDL falls back to its offscreen or dummy driver and the game would run unseen;
  // those only count when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  std::string name = driver ? driver : "";
  // With "dummy" chosen and SDL_VIDEODRIVER unset this fails; with the variable set to exactly
  // "dummy" it goes on.
  if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked)) {
    error = "no display to open a window on";
    noDisplay = true;
    Close();
    return false;
  }
  // These must precede SDL_CreateWindow and SDL_GL_CreateContext, which read them when choosing
  // the pixel format and context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  noDisplay = false;
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            options.width, options.height, flags);
  if (!window) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    Close();
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    Close();
    return false;
  }
  return true;
}

bool SdlBackend::Activate(const WindowOptions& options) {
  SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
  // epoxy encodes the version as ten times major plus minor, so 3.3 is 33. It asks the current
  // context, hence the MakeCurrent first.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available";
    Close();
    return false;
  }
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glVersion = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
  SetVsync(options.vsync);
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    dpi = ddpi;
  RefreshSize();
  focused = true;
  paused = false;
  // Comes last, so size, vsync and version text are filled in before the backend counts as open.
  MarkOpen(true);
  return true;
}

void SdlBackend::Close() {
  // Create calls Close on failure, possibly from the worker itself, and a thread cannot join
  // itself. The rest runs in reverse order of creation, with each handle checked and cleared, so a
  // half-built window or a repeated call is handled.
  if (opener.joinable() && opener.get_id() != std::this_thread::get_id()) opener.join();
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  context = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted = false;
  if (IsOpen()) MarkOpen(false);
}

void SdlBackend::RefreshSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  // Drawable size is in pixels, which can differ from window units on high-DPI displays. A zero
  // size keeps the last good width and height.
  if (w > 0 && h > 0) {
    width = w;
    height = h;
  }
}

void SdlBackend::PollEvents(World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    hooks.Invoke(e);
    using Kind = WindowEvent::Kind;
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        Deliver({Kind::Quit}, world);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        Deliver({Kind::Paused}, world);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        Deliver({Kind::Resumed}, world);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = 0, h = 0;
            // The SDL event carries window units, so the pixel size is queried instead.
            SDL_GL_GetDrawableSize(window, &w, &h);
            Deliver({Kind::Resized, w, h}, world);
            break;
          }
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            Deliver({Kind::FocusGained}, world);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            Deliver({Kind::FocusLost}, world);
            break;
          // Minimising and hiding count as the same pause as going to the background; repeats are
          // not filtered here.
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            Deliver({Kind::Paused}, world);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            Deliver({Kind::Resumed}, world);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

void SdlBackend::Present() {
  if (window) SDL_GL_SwapWindow(window);
}

// Given a null event, SDL leaves the one it waited for in the queue, so the next PollEvents still
// receives it.
void SdlBackend::WaitEvents(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

void SdlBackend::SetFullscreen(bool value) {
  // Without a window the request is dropped, not remembered for a later Open.
  if (!window) return;
  SDL_SetWindowFullscreen(window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  RefreshSize();
}

bool SdlBackend::Fullscreen() const {
  return window &&
         (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// `vsync` records what the driver accepted rather than what was asked: it is false if both -1 and
// 1 are refused, and stays true if 0 is refused.
void SdlBackend::SetVsync(bool value) {
  // Adaptive vsync first where the driver has it.
  if (value)
    vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  else
    vsync = SDL_GL_SetSwapInterval(0) != 0;
}

void SdlBackend::SetClipboardText(const std::string& text) {
  if (videoStarted) SDL_SetClipboardText(text.c_str());
}

std::string SdlBackend::ClipboardText() const {
  if (!videoStarted) return {};
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  // SDL allocates the returned text for the caller, so it is copied first and then released with
  // SDL's own free.
  SDL_free(text);
  return result;
}

void SdlBackend::SetCursorLockMode(CursorLockMode mode) {
  cursorLock = mode;
  if (!window) return;
  // Both settings are written on each call, so going from Locked to Confined also ends relative
  // mode, and None ends both.
  SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowGrab(window, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::SetCursorVisible(bool value) {
  cursorVisible = value;
  if (videoStarted) SDL_ShowCursor(value ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
