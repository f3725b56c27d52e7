#include "engine/render/RunLoop.h"

#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/World.h"

namespace engine {

RunResult RunLoop(World& world, Backend& backend, const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  auto ms = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - start).count(); };
  RunResult result;
  if (!backend.IsOpen() && !backend.Open(options.window)) {
    Log::Error("Window: {}", backend.Error());
    result.exitCode = 1;
    return result;
  }
  world.MakeCurrent();
  RenderSystem renderer(world, backend);
  while (!world.QuitRequested() && (options.frames <= 0 || result.frames < options.frames)) {
    backend.PollEvents(world);
    if (world.QuitRequested()) break;
    auto frameStart = Clock::now();
    if (backend.Paused() && backend.HasGraphics() && !world.GetTime().runInBackground) {
      // Nothing is shown while minimised or in the background; wait instead of spinning.
      backend.WaitEvents(100);
      continue;
    }
    world.Frame();
    renderer.FinishFrame();
    ++result.frames;
    bool last = options.frames > 0 && result.frames == options.frames;
    if (last && !options.screenshot.empty() && !renderer.WriteScreenshot(options.screenshot))
      result.exitCode = 2;
    renderer.Present();
    if (result.frames == 1) result.firstFrameMs = ms(Clock::now());
    // A frame-rate target paces a real window that is not already paced by vsync.
    int target = world.GetTime().targetFrameRate;
    if (target > 0 && backend.HasGraphics() && !backend.Vsync())
      std::this_thread::sleep_until(frameStart + std::chrono::nanoseconds(1'000'000'000LL / target));
  }
  world.SendApplicationQuit();
  result.seconds = ms(Clock::now()) / 1000.0;
  return result;
}

RunResult RunWindowed(World& world, const RunOptions& options) {
  SdlBackend backend;
  RunResult result = RunLoop(world, backend, options);
  backend.Close();
  return result;
}

}  // namespace engine
