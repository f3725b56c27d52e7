#pragma once
// The application's frame loop: poll events, run a frame, draw the overlay, present. RunWindowed opens
// an SDL window; RunLoop drives any opened backend (the headless one in tools and tests).
#include <cstdint>
#include <filesystem>

#include "engine/platform/Backend.h"

namespace engine {

class World;

struct RunOptions {
  WindowOptions window;
  int frames = 0;                    // stop after this many frames; 0 runs until quit
  std::filesystem::path screenshot;  // written from the last frame when set (headless: drawn offscreen)
  // Pacing of a window without vsync when the world sets no target rate; 0 runs unpaced.
  int defaultFrameRate = 60;
};

struct RunResult {
  int exitCode = 0;         // 0 fine, 1 no window, 2 screenshot failed
  int frames = 0;           // frames run
  double firstFrameMs = 0;  // from the loop's start until the first frame was presented
  double seconds = 0;       // whole run
};

// Opens the backend if needed, attaches a RenderSystem, runs frames until the world asks to quit or
// `frames` ran, then sends OnApplicationQuit. The world should use a real clock (SteadyClock) for play.
RunResult RunLoop(World& world, Backend& backend, const RunOptions& options);
// RunLoop with an SdlBackend.
RunResult RunWindowed(World& world, const RunOptions& options);

}  // namespace engine
