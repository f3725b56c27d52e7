// Heap allocations of an idle headless frame of the whole game: starts the application as
// `vardosk --headless` does, waits until the menus stand still, then counts every operator new over a
// run of frames. The goal is none.
//   idle_frame_allocations [--frames N]
#include <execinfo.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "app/Registry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace {
// Stays false through startup and settling and is true only around the measured frames, so that
// neither loading nor the report itself is counted.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
std::atomic<long> gBytes{0};

// With --where, the call sites of the counted allocations (raw return addresses; see addr2line).
bool gWhere = false;
// Set while Record runs. Its strings and map nodes go through operator new as well, and without
// this flag they would be counted and would call Record again without end.
thread_local bool tInside = false;
// Counts by call stack text. It is created at the first recorded allocation, so it stays null
// without --where or when nothing was allocated, and main then prints no list.
std::map<std::string, long>* gSites = nullptr;

void Record() {
  if (tInside || !gWhere) return;
  tInside = true;
  void* frames[12];
  int n = backtrace(frames, 12);
  char** names = backtrace_symbols(frames, n);
  std::string key;
  // Leaves out the two innermost entries, which belong to the counting code, and joins up to eight
  // callers. Allocations share a site only if all of these lines agree.
  for (int i = 2; i < n && i < 10; ++i) key += std::string(names[i]) + "\n";
  std::free(names);
  if (!gSites) gSites = new std::map<std::string, long>();
  ++(*gSites)[key];
  tInside = false;
}

// Adds up the bytes asked for, not what malloc reserves. Frees are not tracked, so memory that is
// released within the same frame still counts.
void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed) && !tInside) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
    Record();
  }
  // malloc(0) may return null, but operator new must return a valid pointer for size zero, so one
  // byte is requested instead.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Allocate reports failure by throwing, while callers of this form expect null, so the exception
// ends here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
// All forms of delete use free because every form of new above gets its memory from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  int frames = 600;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--where"))
      gWhere = true;
  engine::Log::SetConsole(false);
  char pattern[] = "/tmp/vardosk-idle-XXXXXX";
  // mkdtemp writes the final name over the X's, which is why pattern is a writable array.
  if (!mkdtemp(pattern)) return 1;
  engine::DataFolder::SetOverride(pattern);
  engine::MainThreadDispatcher::MarkMainThread();
  engine::Device::SetHeadless(true);
  app::RegisterAllTypes();
  engine::WorldOptions options;
  options.assets = VARDOSK_SOURCE_DIR "/assets";
  engine::World world(std::move(options));
  auto drain = world.AddPhaseHandler(engine::FramePhase::Input,
                                     [] { engine::MainThreadDispatcher::Default().Drain(); });
  engine::InputSystem input(world);
  engine::AudioSystem audio(world);
  auto& scenes = world.Scenes();
  if (scenes.BuildScenes().empty() || !scenes.LoadSceneNow(scenes.BuildScenes().front())) return 1;
  engine::HeadlessBackend backend;
  backend.Open({});
  engine::RenderSystem renderer(world, backend);
  renderer.SetEnabled(false);  // as the run loop does headless
  auto frame = [&] {
    backend.PollEvents(world);
    world.Frame();
    renderer.FinishFrame();
    renderer.Present();
  };
  // Until the menus are up, then a few seconds for every tween, ad and timer to settle.
  int startup = 0;
  // Gives up after 3000 frames and measures whatever scene is active; the scene name and frame
  // count in the report show this.
  while (startup < 3000 &&
         !(world.Scenes().GetActiveScene().Name() == "Menu" && !world.Scenes().IsLoading())) {
    frame();
    ++startup;
  }
  for (int i = 0; i < 600; ++i) frame();
  gAllocations = 0;
  gBytes = 0;
  auto start = std::chrono::steady_clock::now();
  gCounting = true;
  for (int i = 0; i < frames; ++i) frame();
  // The gate closes before the clock is read and before the map work below, which allocates. With
  // --where, the time per frame includes the cost of taking the backtraces.
  gCounting = false;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("scene: %s after %d frames\n", world.Scenes().GetActiveScene().Name().c_str(), startup);
  std::printf("idle frames: %d, %.3f ms each\n", frames, seconds * 1000.0 / frames);
  std::printf("heap allocations per idle frame: %.2f (%ld bytes in all)\n",
              static_cast<double>(gAllocations.load()) / frames, gBytes.load());
  if (gSites) {
    // A multimap keeps sites with equal counts apart; walking it backwards lists the largest
    // first, twelve at most.
    std::multimap<long, std::string> bySize;
    for (auto& [site, count] : *gSites) bySize.emplace(count, site);
    int shown = 0;
    for (auto it = bySize.rbegin(); it != bySize.rend() && shown < 12; ++it, ++shown)
      std::printf("--- %ld allocations from\n%s", it->first, it->second.c_str());
  }
  return 0;
}
