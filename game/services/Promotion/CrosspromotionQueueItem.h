#pragma once
// One image waiting to be downloaded, and its last error. A failed item waits 30 s of game time before
// the queue starts it again; with the initial error time 0 nothing starts in the first 30 s of a run.
#include <cstdint>
#include <memory>
#include <string>

#include "game/services/Promotion/CrosspromotionManifestItemState.h"

namespace OVFramework::Services::Promotion {

class CrosspromotionQueueError {
 public:
  enum class QueueError { None = 0, NoInternetConnection = 1, DownloadFiled = 2, Invalid = 3 };

  CrosspromotionQueueError() = default;
  CrosspromotionQueueError(QueueError error, std::int64_t statuCode, std::string message)
      : Error(error), StatuCode(statuCode), Message(std::move(message)) {}

  QueueError Error = QueueError::None;
  std::int64_t StatuCode = -1;
  std::string Message;
};

class CrosspromotionQueueItem {
 public:
  static constexpr float RetrySeconds = 30;

  CrosspromotionQueueItem(std::shared_ptr<CrosspromotionManifestItemState> state, CrosspromotionResType type)
      : State(std::move(state)), ResType(type) {}

  std::shared_ptr<CrosspromotionManifestItemState> State;
  CrosspromotionResType ResType;
  bool InFlight = false;

  const CrosspromotionQueueError& Error() const { return error; }
  // A present error stamps the game time and writes "QueueItemError:" with the error as JSON.
  void SetError(const CrosspromotionQueueError& value);
  void ClearError() { error = {}; }

  bool IsVaild() const { return State && State->IsVaild(); }
  bool Waiting() const;
  bool Cached() const { return State && State->Cached(ResType); }
  bool Downloading() const { return InFlight; }
  std::string GetTextureUrl(CrosspromotionResType type) const {
    return IsVaild() ? State->GetTextureUrl(type) : "";
  }
  // Holds the image and writes it to the persistent path (JPEG for a ".jpg" name, else PNG).
  void SetReady(std::shared_ptr<engine::Texture> image);

 private:
  CrosspromotionQueueError error;
  double errorTime = 0;  // game time in seconds
};

}  // namespace OVFramework::Services::Promotion
