#include "engine/render/RunLoop.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// A software rasteriser (llvmpipe) allocates and frees tens of megabytes every frame; by default glibc
// hands that memory back to the system and faults it in again the next frame, a tenth of a frame's time
// on the main thread. Keep it instead.
void KeepFrameMemory() {
#if defined(__GLIBC__)
  static bool done = false;
  if (done) return;
  done = true;
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
#endif
}

}  // namespace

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
  const bool headless = !backend.HasGraphics();
  if (!headless) KeepFrameMemory();
  const bool capture = !options.screenshot.empty() && options.frames > 0;
  // Headless nothing is shown: draw (offscreen) only the frame a screenshot is taken of.
  RenderSystem renderer(world, backend,
                        headless && capture ? RenderTarget::Offscreen : RenderTarget::Backend);
  if (headless) renderer.SetEnabled(false);
  Clock::time_point deadline = Clock::now();
  while (!world.QuitRequested() && (options.frames <= 0 || result.frames < options.frames)) {
    backend.PollEvents(world);
    if (world.QuitRequested()) break;
    if (backend.Paused() && backend.HasGraphics() && !world.GetTime().runInBackground) {
      // Nothing is shown while minimised or in the background; wait instead of spinning.
      backend.WaitEvents(100);
      deadline = Clock::now();
      continue;
    }
    bool last = options.frames > 0 && result.frames + 1 == options.frames;
    if (headless) renderer.SetEnabled(capture && last);
    Canvas2D::Get().SetUnseen(headless && !(capture && last));
    world.Frame();
    renderer.FinishFrame();
    ++result.frames;
    if (last && !options.screenshot.empty() && !renderer.WriteScreenshot(options.screenshot))
      result.exitCode = 2;
    renderer.Present();
    if (result.frames == 1) result.firstFrameMs = ms(Clock::now());
    // A window that vsync does not pace sleeps to the target rate (60 frames a second unless set), so
    // menus do not spin at hundreds of frames and keep cores busy.
    if (!headless && !backend.Vsync()) {
      int target =
          world.GetTime().targetFrameRate > 0 ? world.GetTime().targetFrameRate : options.defaultFrameRate;
      if (target > 0) {
        auto period = std::chrono::nanoseconds(1'000'000'000LL / target);
        auto now = Clock::now();
        // Keep the cadence across small overruns, but never try to catch up a long stall.
        deadline += period;
        if (now - deadline > period) deadline = now;
        std::this_thread::sleep_until(deadline);
      }
    }
  }
  Canvas2D::Get().SetUnseen(false);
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
