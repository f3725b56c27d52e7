#pragma once
// Shared fixtures of the core tests: a temporary folder, a private data folder and key/value store, quiet
// logs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"

namespace OVFramework::Core::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-core-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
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
