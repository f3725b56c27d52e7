/*
 * Supplies the engine's data folder as the root of the class's paths.
 */
#include "game/core/FileSystemFinder.h"

#include "engine/platform/DataFolder.h"

namespace OVFramework::Utilities {

std::filesystem::path FileSystemFinder::GetFilePath() { return engine::DataFolder::Path(); }

}  // namespace OVFramework::Utilities
