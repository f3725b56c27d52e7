#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"

namespace vardosk_test {

// Tests that start real scenes make the application object, which saves: keep those writes in a
// folder of this run, never the developer's own profile.
class OwnDataFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-tests-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
    engine::DataFolder::SetOverride(folder);
    engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(folder / "prefs.json"));
  }
  void TearDown() override {
    if (folder.empty()) return;
    engine::KeyValueStore::SetDefault(nullptr);
    engine::DataFolder::SetOverride({});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

 private:
  std::filesystem::path folder;
};

inline const auto* const ownDataFolderRegistered = ::testing::AddGlobalTestEnvironment(new OwnDataFolder);

}  // namespace vardosk_test
