/*
 * Decides whether a promoted app is eligible, holds its loaded textures by type, and works out
 * where its image files belong. The packaged and persistent path getters go through Under, which
 * yields root/bundle id/file name or an empty path. The getters that take a type only choose among
 * these, and give an empty result for None. No file is opened here; callers do the reading and
 * writing.
 */
#include "game/services/Promotion/CrosspromotionManifestItemState.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/World.h"
#include "game/core/PackageManager.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Services::Promotion {

using Utilities::PackageManager;

// This also guards the file paths, because Under uses the bundle id as a folder name.
bool CrosspromotionManifestItemState::IsVaild() const {
  return !item.BundleId.empty() && item.BundleId != ServicePlatform::AppId() &&
         PackageManager::IsValidPackageName(item.BundleId);
}

bool CrosspromotionManifestItemState::NotInstalled() const {
  // An invalid item gives false as well, so false does not prove that the app is installed. The
  // validity test comes first, so the package lookup never gets an empty or malformed id.
  return IsVaild() && !PackageManager::IsPackageInstalled(item.BundleId);
}

std::shared_ptr<engine::Texture> CrosspromotionManifestItemState::Get(CrosspromotionResType type) const {
  auto it = images.find(type);
  return it == images.end() ? nullptr : it->second;
}

void CrosspromotionManifestItemState::SetReady(CrosspromotionResType type,
                                               std::shared_ptr<engine::Texture> image) {
  // Null is ignored, so Cached being true means Get returns a real texture. A later image replaces
  // the earlier one of that type.
  if (image) images[type] = std::move(image);
}

std::filesystem::path CrosspromotionManifestItemState::Under(const std::filesystem::path& root,
                                                             const std::optional<std::string>& file) const {
  // An empty root must stop here, or the joined path would be relative to the working directory.
  if (!IsVaild() || !file || root.empty()) return {};
  // Bundle id "com.a.b" with file "icon.png" gives root/com.a.b/icon.png; a join that yields no
  // value becomes the empty path.
  return engine::Files::SafeJoin(root, item.BundleId + "/" + *file).value_or(std::filesystem::path());
}

namespace {
std::filesystem::path PackagedRoot() {
  engine::World* world = engine::World::Current();
  // The same folder as CrosspromotionConfig::StreamingAssetsPath; change both together.
  return world ? world->Assets().Root() / "Crosspromotion" : std::filesystem::path();
}
}  // namespace

std::filesystem::path CrosspromotionManifestItemState::ContentIconFile() const {
  return Under(PackagedRoot(), item.IconFileName);
}
std::filesystem::path CrosspromotionManifestItemState::ContentPromotionFile() const {
  return Under(PackagedRoot(), item.PromotionImageFileName);
}
std::filesystem::path CrosspromotionManifestItemState::PersistentIconFile() const {
  return Under(engine::DataFolder::Path(), item.IconFileName);
}
std::filesystem::path CrosspromotionManifestItemState::PersistentPromotionFile() const {
  return Under(engine::DataFolder::Path(), item.PromotionImageFileName);
}

std::string CrosspromotionManifestItemState::GetTextureUrl(CrosspromotionResType type) const {
  switch (type) {
    case CrosspromotionResType::Icon:
      return RemoteIconFile();
    case CrosspromotionResType::Promotion:
      return RemotePromotionFile();
    default:
      return {};
  }
}

std::filesystem::path CrosspromotionManifestItemState::GetPersistentFilePath(
    CrosspromotionResType type) const {
  switch (type) {
    case CrosspromotionResType::Icon:
      return PersistentIconFile();
    case CrosspromotionResType::Promotion:
      return PersistentPromotionFile();
    default:
      return {};
  }
}

std::filesystem::path CrosspromotionManifestItemState::GetContentFilePath(CrosspromotionResType type) const {
  switch (type) {
    case CrosspromotionResType::Icon:
      return ContentIconFile();
    case CrosspromotionResType::Promotion:
      return ContentPromotionFile();
    default:
      return {};
  }
}

}  // namespace OVFramework::Services::Promotion
