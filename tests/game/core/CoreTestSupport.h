#pragma once
// Shared fixtures of the core tests: a temporary folder, a private data folder and key/value store, quiet
// logs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/engine/platform/TempFolder.h"

namespace OVFramework::Core::test {

using TempFolder = engine::test::TempFolder;

// Data folder and key/value store inside a temporary folder for the test's lifetime.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    engine::DataFolder::SetOverride(temp.Path());
    engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(temp / "prefs.json"));
  }
  void TearDown() override {
    engine::KeyValueStore::SetDefault(nullptr);
    engine::DataFolder::SetOverride({});
    engine::Log::SetConsole(true);
  }
  TempFolder temp;
};

inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

}  // namespace OVFramework::Core::test
