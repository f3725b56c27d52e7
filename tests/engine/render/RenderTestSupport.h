#pragma once
// Shared helpers for the renderer tests: a temp folder and a world with a headless backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/HeadlessBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/World.h"
#include "tests/engine/platform/TempFolder.h"

namespace rendertest {

// The platform tests' temp folder: fresh, removed with its contents at the end of the test.
using TempFolder = engine::test::TempFolder;

// A current world (stepped clock) and an open 1280×720 headless backend.
struct HeadlessWorld {
  explicit HeadlessWorld(std::filesystem::path assets = {}) {
    engine::RegisterRenderTypes();
    engine::RenderSettings::Reset();
    engine::WorldOptions options;
    options.assets = std::move(assets);
    world = std::make_unique<engine::World>(std::move(options));
    world->MakeCurrent();
    backend.Open({});
  }
  engine::HeadlessBackend backend;
  std::unique_ptr<engine::World> world;
};

}  // namespace rendertest
