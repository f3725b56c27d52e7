/*
 * Gives each test its own data folder and world, so files and frames of one test can't reach
 * another. Derived fixtures call the base SetUp first and the base TearDown last. RunSeconds
 * rounds to whole frames and adds one, so 1.1 s makes 67 frames.
 */
#pragma once
// A stepped world (1/60 s per frame) and a temporary data folder for the stand-in tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/World.h"

namespace sdktest {

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    folder = std::filesystem::temp_directory_path() /
             ("vardosk-sdk-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::DataFolder::SetOverride(folder);
    world = std::make_unique<engine::World>();
  }
  void TearDown() override {
    // The world goes while the override still holds, so anything written during its shutdown lands
    // in the temporary folder. The error code keeps a failed removal from throwing.
    world.reset();
    engine::DataFolder::SetOverride({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Runs frames until `seconds` of real time have passed.
  void RunSeconds(double seconds) { world->RunFrames(static_cast<int>(seconds * 60 + 0.5) + 1); }

  // A missing file gives an empty list; a line that isn't JSON throws.
  static std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  std::filesystem::path folder;
  std::unique_ptr<engine::World> world;
};

}  // namespace sdktest
