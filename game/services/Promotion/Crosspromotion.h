#pragma once
// Cross-promotion of the maker's other apps: a manifest from the backend's title data (cached in a plain
// file, with a packaged fallback), icons and promotion images from the packaged folder, the persistent
// folder or by download, and store links with referrer parameters. A scene manager that survives loads.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Routine.h"
#include "game/core/Manager.h"
#include "game/services/Promotion/CrosspromotionConfig.h"
#include "game/services/Promotion/CrosspromotionManifest.h"
#include "game/services/Promotion/CrosspromotionManifestItemState.h"
#include "game/services/Promotion/CrosspromotionQueueItem.h"
#include "game/services/Promotion/ITitleDataSource.h"

namespace OVFramework::Services::Promotion {

class Crosspromotion : public Core::Manager<Crosspromotion> {
 public:
  static constexpr int DownloadTimeoutMs = 30000;
  static constexpr float StartDelaySeconds = 1;
  static constexpr float AuthenticationRetrySeconds = 30;

  void Start() override;
  void Update() override;

  // Raised each time a manifest has been applied; and when a queued image was downloaded.
  static inline engine::Event<> Loaded;
  static inline engine::Event<std::shared_ptr<CrosspromotionManifestItemState>, CrosspromotionResType>
      BundleLoaded;

  bool IsLoaded() const { return isLoaded; }
  int Version() const { return manifest ? manifest->Version : 0; }
  const std::vector<std::shared_ptr<CrosspromotionManifestItemState>>& Bundles() const { return bundles; }
  const std::deque<std::shared_ptr<CrosspromotionQueueItem>>& Queue() const { return queue; }

  std::vector<std::shared_ptr<CrosspromotionManifestItemState>> GetPromotionIcons() const;
  std::shared_ptr<CrosspromotionManifestItemState> GetPromotionRect();
  static void Clicked(const CrosspromotionManifestItemState& state, CrosspromotionType type);
  static void OpenUrl(const std::string& id, CrosspromotionType type);
  // The store link OpenUrl opens; empty for an id that is not a package name.
  static std::string StoreLink(const std::string& id, CrosspromotionType type);

  // The backend client; none keeps the update check waiting for a login.
  static void SetTitleDataSource(std::shared_ptr<ITitleDataSource> source);
  // The configured cache file name when it is a safe name, else the asset's.
  static std::string CacheFileName(const CrosspromotionConfig& config);

 private:
  engine::Routine StartSequence();
  engine::Routine ApplyManifest(CrosspromotionManifest newManifest);
  engine::Routine UpdateCheck();
  engine::Routine Download(std::shared_ptr<CrosspromotionQueueItem> item);
  void OnTitleData(bool ok, const std::string& error, const std::map<std::string, std::string>& data);
  void Enqueue(const std::shared_ptr<CrosspromotionManifestItemState>& state, CrosspromotionResType type);
  void RemoveFromQueue(const std::shared_ptr<CrosspromotionQueueItem>& item);
  bool HasCurrentValidManifest() const { return manifest && manifest->IsValid(); }

  std::optional<CrosspromotionManifest> manifest;
  std::vector<std::shared_ptr<CrosspromotionManifestItemState>> bundles;
  std::deque<std::shared_ptr<CrosspromotionQueueItem>> queue;
  bool isLoaded = false;
  std::shared_ptr<int> life = std::make_shared<int>(0);  // backend callbacks check it
};

}  // namespace OVFramework::Services::Promotion
