/*
 * Builds the cross-promotion settings in layers: the struct's own defaults stand in when the asset
 * is absent, and the resulting record is the fallback given to the remote configuration.
 */
#include "game/services/Promotion/CrosspromotionConfig.h"

#include "engine/platform/Base64.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/World.h"
#include "game/services/RemoteConfig.h"

namespace OVFramework::Services::Promotion {

std::string CrosspromotionConfig::Authorization() const {
  return auth.empty() ? std::string() : "Basic " + engine::Base64::Encode(auth);
}

std::filesystem::path CrosspromotionConfig::PersistentFilePath() const { return engine::DataFolder::Path(); }

std::filesystem::path CrosspromotionConfig::StreamingAssetsPath() const {
  engine::World* world = engine::World::Current();
  // Before a world exists the path is empty rather than relative, so a caller must test for empty
  // before joining names to it.
  return world ? world->Assets().Root() / "Crosspromotion" : std::filesystem::path();
}

const CrosspromotionConfig& CrosspromotionData::AssetConfig() {
  static const CrosspromotionConfig defaults;
  CrosspromotionData* data = Cached(cache);
  return data ? data->config : defaults;
}

CrosspromotionConfig CrosspromotionData::Config() {
  return RemoteConfig::Get<CrosspromotionConfig>(RemoteKey, AssetConfig());
}

}  // namespace OVFramework::Services::Promotion
