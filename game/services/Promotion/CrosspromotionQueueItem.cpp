/*
 * Tracks the outcome of one image download. SetError records a failure and starts the wait that
 * Waiting reports, while SetReady passes the texture to the shared state and then stores a copy on
 * disk.
 */
#include "game/services/Promotion/CrosspromotionQueueItem.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Time.h"
#include "engine/sdk/ImageCodec.h"
#include "game/core/FileUtil.h"
#include "game/services/Promotion/CrosspromotionImages.h"

namespace OVFramework::Services::Promotion {

void CrosspromotionQueueItem::SetError(const CrosspromotionQueueError& value) {
  error = value;
  // Returning before the stamp means that setting None leaves an earlier wait running.
  if (value.Error == CrosspromotionQueueError::QueueError::None) return;
  errorTime = engine::Time::GameTimeAsDouble();
  nlohmann::ordered_json json{
      {"Error", static_cast<int>(value.Error)}, {"StatuCode", value.StatuCode}, {"Message", value.Message}};
  engine::Log::Info("QueueItemError:{}",
                    json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool CrosspromotionQueueItem::Waiting() const {
  // An error stamped at 100 s keeps the item waiting until 130 s.
  return engine::Time::GameTimeAsDouble() < errorTime + RetrySeconds;
}

void CrosspromotionQueueItem::SetReady(std::shared_ptr<engine::Texture> image) {
  if (!State || !image) return;
  // Set before the path test, so the image is usable in this run even when it cannot be stored.
  State->SetReady(ResType, image);
  auto path = State->GetPersistentFilePath(ResType);
  if (path.empty()) return;
  auto bytes =
      CrosspromotionImages::Encode(*image, Utilities::FileUtil::IsJpegName(path.filename().string()));
  if (bytes) Utilities::FileUtil::SaveTo(*bytes, path);
}

}  // namespace OVFramework::Services::Promotion
