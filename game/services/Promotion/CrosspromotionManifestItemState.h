#pragma once
// One promoted app as the service holds it: the manifest item and the images loaded for it. Paths are
// empty for an item that is not valid or that has no safe file name; they are built only under the
// packaged and persistent folders.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "game/services/Promotion/CrosspromotionManifest.h"

namespace OVFramework::Services::Promotion {

class CrosspromotionManifestItemState {
 public:
  explicit CrosspromotionManifestItemState(CrosspromotionManifestItem item) : item(std::move(item)) {}

  const CrosspromotionManifestItem& Item() const { return item; }
  // A bundle id that looks like a package name and is not this application's own.
  bool IsVaild() const;
  const std::string& Id() const { return item.BundleId; }
  bool NotInstalled() const;
  bool CanPromotionPromo() const { return item.CanPromotionPromo(); }

  bool Cached(CrosspromotionResType type) const { return images.count(type) > 0; }
  bool ReadyIcon() const { return Cached(CrosspromotionResType::Icon); }
  bool ReadyPromotion() const { return Cached(CrosspromotionResType::Promotion); }
  std::shared_ptr<engine::Texture> Icon() const { return Get(CrosspromotionResType::Icon); }
  std::shared_ptr<engine::Texture> Promotion() const { return Get(CrosspromotionResType::Promotion); }
  std::shared_ptr<engine::Texture> Get(CrosspromotionResType type) const;
  void SetReady(CrosspromotionResType type, std::shared_ptr<engine::Texture> image);

  std::filesystem::path ContentIconFile() const;
  std::filesystem::path ContentPromotionFile() const;
  std::filesystem::path PersistentIconFile() const;
  std::filesystem::path PersistentPromotionFile() const;
  const std::string& RemoteIconFile() const { return item.IconUrl; }
  const std::string& RemotePromotionFile() const { return item.PromotionImageUrl; }
  std::string GetTextureUrl(CrosspromotionResType type) const;
  std::filesystem::path GetPersistentFilePath(CrosspromotionResType type) const;
  std::filesystem::path GetContentFilePath(CrosspromotionResType type) const;

 private:
  std::filesystem::path Under(const std::filesystem::path& root,
                              const std::optional<std::string>& file) const;

  CrosspromotionManifestItem item;
  std::map<CrosspromotionResType, std::shared_ptr<engine::Texture>> images;
};

}  // namespace OVFramework::Services::Promotion
