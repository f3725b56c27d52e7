#pragma once
// Turns SDL's events into the engine's input events. Keys map by scancode (the key's place on the
// keyboard), so WASD stays under the left hand on any layout. Mouse coordinates are scaled from
// window units to drawable pixels and flipped to y up; finger coordinates (0..1) become pixels.
#include <SDL2/SDL.h>

#include <optional>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The window in screen coordinates and its drawable in pixels (larger on high-DPI screens).
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // Null for events input does not use (key repeats, window events, device hot-plug).
  std::optional<InputEvent> Translate(const SDL_Event& event) const;

  // Starts SDL's game controller subsystem and opens the controllers already plugged in.
  bool Open();
  void Close();
  // For the backend's per-event hook: follows window size and controller hot-plug, then injects
  // the translated event into the current input system.
  void Handle(const SDL_Event& event);

  static KeyCode KeyFromScancode(SDL_Scancode code);

 private:
  float Scale(float v, bool vertical) const;
  void Follow(Uint32 windowId);

  int windowWidth = 1280;
  int windowHeight = 720;
  int pixelWidth = 1280;
  int pixelHeight = 720;
  bool opened = false;
  std::vector<SDL_GameController*> controllers;
};

}  // namespace engine
