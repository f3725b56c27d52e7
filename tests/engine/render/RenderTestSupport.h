#pragma once
// Shared helpers for the renderer tests: a temp folder and a world with a headless backend.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/HeadlessBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/World.h"

namespace rendertest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-render-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(const std::filesystem::path& child) const { return path / child; }

 private:
  std::filesystem::path path;
};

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
