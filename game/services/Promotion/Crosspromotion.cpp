/*
 * Shows promotions for other applications from a manifest, fetches their images and opens their
 * store pages. Start applies the saved or packaged manifest, then UpdateCheck requests the current
 * one and OnTitleData applies and saves it if its version differs. ApplyManifest builds one state
 * per item in bundles, loads images from disk and queues missing icons, while GetPromotionRect
 * queues a promotion image on demand. Update turns queue entries into Download routines within the
 * connection limit. Entries leave the queue on success, when no longer needed, or when a new
 * manifest clears it.
 */
#include "game/services/Promotion/Crosspromotion.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Resources.h"
#include "game/core/PackageManager.h"
#include "game/core/SaveFile.h"
#include "game/services/Analystics/OVA.h"
#include "game/services/Promotion/CrosspromotionImages.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Services::Promotion {

using Analystics::AnalyticsParams;
using Analystics::OVA;
using QueueError = CrosspromotionQueueError::QueueError;

namespace {

// Held outside the manager, so a source can be set before a manager exists and is kept when one
// goes away.
std::shared_ptr<ITitleDataSource>& TitleData() {
  static std::shared_ptr<ITitleDataSource> source;
  return source;
}

std::string Trim(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\r\n\f\v");
  // Text of blanks alone ends here; without this, substr would get npos as its start and throw.
  // For "  {a}\n" begin is 2 and end is 4, which gives 3 characters.
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n\f\v");
  return std::string(text.substr(begin, end - begin + 1));
}

// A missing file and a failed read both give nullopt, which sends StartSequence on to the packaged
// manifest.
std::optional<CrosspromotionManifest> ReadCached(const std::string& fileName) {
  Core::SaveFile file(fileName, engine::DataFolder::Path());
  if (!file.Exists()) return std::nullopt;
  try {
    return CrosspromotionManifest::FromText(file.Read());
  } catch (const std::exception& e) {
    engine::Log::Warning("Crosspromotion cache unreadable: {}", e.what());
    return std::nullopt;
  }
}

}  // namespace

void Crosspromotion::SetTitleDataSource(std::shared_ptr<ITitleDataSource> source) {
  TitleData() = std::move(source);
}

// The name is joined to the data folder, so only a plain file name is accepted: the configured
// one, then the asset's, then a fixed one. Reading and writing both go through here, so a saved
// manifest is found again while the configuration keeps its name.
std::string Crosspromotion::CacheFileName(const CrosspromotionConfig& config) {
  std::string name = config.FileFullName();
  if (CrosspromotionManifestItem::IsSafeFileName(name)) return name;
  engine::Log::Warning(
      "Crosspromotion: the configured cache file name is not a plain file name; using the default");
  std::string fallback = CrosspromotionData::AssetConfig().FileFullName();
  return CrosspromotionManifestItem::IsSafeFileName(fallback) ? fallback : std::string("BtcDfYTeRNwpM.txt");
}

void Crosspromotion::Start() {
  if (IsDuplicate()) return;
  StartRoutine(StartSequence());
}

engine::Routine Crosspromotion::StartSequence() {
  co_await engine::Wait::Seconds(StartDelaySeconds);
  CrosspromotionConfig config = CrosspromotionData::Config();
  std::optional<CrosspromotionManifest> cached = ReadCached(CacheFileName(config));
  if (!cached) {
    std::string resource = CrosspromotionManifestItem::IsSafeFileName(config.fileName)
                               ? config.fileName
                               : CrosspromotionData::AssetConfig().fileName;
    // The packaged fallback sits with the other service settings.
    if (auto* text = engine::Resources::Load<engine::TextAsset>("Configs/" + resource))
      cached = CrosspromotionManifest::FromText(Trim(text->Text()));
  }
  // Awaited so that the local manifest is in place before UpdateCheck starts; OnTitleData compares
  // versions against it. With no local manifest the check still runs, and any valid reply is
  // applied.
  if (cached) co_await ApplyManifest(std::move(*cached));
  StartRoutine(UpdateCheck());
}

// Takes the manifest by value because the routine still uses it after the frame wait, when the
// caller's object may be gone.
engine::Routine Crosspromotion::ApplyManifest(CrosspromotionManifest newManifest) {
  bundles.clear();
  // A download already running holds its own pointer to its item, so it goes on after this, but
  // for a state that is no longer listed.
  queue.clear();
  std::vector<std::shared_ptr<CrosspromotionManifestItemState>> states;
  for (auto& item : newManifest.Items) {
    auto state = std::make_shared<CrosspromotionManifestItemState>(item);
    if (state->IsVaild()) {
      for (auto type : {CrosspromotionResType::Icon, CrosspromotionResType::Promotion}) {
        std::shared_ptr<engine::Texture> image;
        // Images are looked for in the packaged files first, then in the persistent ones. If both
        // miss, only an icon with a remote file is queued; a promotion image waits until
        // GetPromotionRect picks its item.
        auto packaged = state->GetContentFilePath(type);
        if (!packaged.empty()) {
          std::string error;
          image = CrosspromotionImages::Read(packaged, error);
          if (!image) engine::Log::Info("www {} error:{}", packaged.string(), error);
        }
        if (!image) {
          std::string error;
          image = CrosspromotionImages::Read(state->GetPersistentFilePath(type), error);
        }
        if (image)
          state->SetReady(type, image);
        else if (type == CrosspromotionResType::Icon && !state->RemoteIconFile().empty())
          Enqueue(state, type);
      }
    }
    // An invalid item stays in the list too, with no image set and nothing queued for it.
    states.push_back(std::move(state));
  }
  co_await engine::Wait::NextFrame();
  // The new states are published together with their manifest after the wait; until then bundles
  // is empty and the getters find nothing.
  bundles = std::move(states);
  manifest = std::move(newManifest);
  isLoaded = true;
  // Comes last so that whatever it calls already sees the new bundles and manifest.
  Loaded();
}

engine::Routine Crosspromotion::UpdateCheck() {
  while (!ServicePlatform::InternetReachable())
    co_await engine::Wait::Until([] { return ServicePlatform::InternetReachable(); });
  // Asks TitleData() afresh on each round, so a source that is set or authenticated later is still
  // picked up.
  while (!(TitleData() && TitleData()->Authenticated()))
    co_await engine::Wait::Seconds(AuthenticationRetrySeconds);
  // The reply can come after this object is gone. The weak pointer has then expired and the
  // callback does not touch this.
  std::weak_ptr<int> alive = life;
  TitleData()->ClientGetTitleData(
      {CrosspromotionData::Config().configName},
      [this, alive](bool ok, const std::string& error, const std::map<std::string, std::string>& data) {
        if (!alive.expired()) OnTitleData(ok, error, data);
      });
}

void Crosspromotion::OnTitleData(bool ok, const std::string& error,
                                 const std::map<std::string, std::string>& data) {
  if (!ok) {
    engine::Log::Warning("crosspromotion error:{}", error);
    AnalyticsParams parameters{{"statuCode", std::string("400")}, {"message", error}};
    OVA::Log("Crosspromotion_Update_Failed", parameters);
    nlohmann::ordered_json json{{"statuCode", "400"}, {"message", error}};
    // With the replace handler, an error text that is not valid UTF-8 is written with substitute
    // characters; the default handler would throw here.
    engine::Log::Warning("Crosspromotion check update error:{}",
                         json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return;
  }
  CrosspromotionConfig config = CrosspromotionData::Config();
  auto it = data.find(config.configName);
  if (it == data.end() || it->second.empty()) return;
  std::string text = Trim(it->second);
  auto received = CrosspromotionManifest::FromText(text);
  if (!received || !received->IsValid()) return;
  // Any difference counts, not only a higher number: with version 5 loaded, a reply of 5 stops
  // here, while 4 or 6 is applied.
  if (manifest && manifest->Version == received->Version) return;
  // Both versions are read before ApplyManifest starts, since it replaces manifest and received is
  // moved from.
  int oldVersion = Version();
  int newVersion = received->Version;
  StartRoutine(ApplyManifest(std::move(*received)));
  try {
    // Saves the trimmed text as received, so the next start parses the same input. A failed write
    // is only logged, and the new manifest stays in use for this run.
    Core::SaveFile(CacheFileName(config), engine::DataFolder::Path()).Write(text);  // temp file, then rename
  } catch (const std::exception& e) {
    engine::Log::Warning("Crosspromotion cache not written: {}", e.what());
  }
  // A change from 3 to 4 is logged as "from_3to_4".
  OVA::Log("Crosspromotion_Updated", AnalyticsParams{{"verion", "from_" + std::to_string(oldVersion) + "to_" +
                                                                    std::to_string(newVersion)}});
}

std::vector<std::shared_ptr<CrosspromotionManifestItemState>> Crosspromotion::GetPromotionIcons() const {
  std::vector<std::shared_ptr<CrosspromotionManifestItemState>> icons;
  for (auto& state : bundles)
    if (state->NotInstalled() && state->ReadyIcon()) icons.push_back(state);
  return icons;
}

// Returns the first suitable item in manifest order, even while its image is still to be
// downloaded. The caller must therefore expect a state without a promotion image; BundleLoaded
// follows when the download succeeds.
std::shared_ptr<CrosspromotionManifestItemState> Crosspromotion::GetPromotionRect() {
  if (!HasCurrentValidManifest()) return nullptr;
  for (auto& state : bundles) {
    if (!state->NotInstalled() || !state->CanPromotionPromo()) continue;
    if (!state->ReadyPromotion()) Enqueue(state, CrosspromotionResType::Promotion);
    return state;
  }
  return nullptr;
}

void Crosspromotion::Enqueue(const std::shared_ptr<CrosspromotionManifestItemState>& state,
                             CrosspromotionResType type) {
  // Keeps one entry per state and image type, so repeated calls from GetPromotionRect do not start
  // the same download twice.
  for (auto& item : queue)
    if (item->State == state && item->ResType == type) return;
  queue.push_back(std::make_shared<CrosspromotionQueueItem>(state, type));
}

void Crosspromotion::RemoveFromQueue(const std::shared_ptr<CrosspromotionQueueItem>& item) {
  queue.erase(std::remove(queue.begin(), queue.end(), item), queue.end());
}

void Crosspromotion::Update() {
  if (!HasCurrentValidManifest() || queue.empty()) return;
  int busy = static_cast<int>(std::count_if(queue.begin(), queue.end(), [](auto& q) { return q->InFlight; }));
  // With maxConnection 3 and one download in flight, two more may start in this frame. A limit
  // lowered below the running count gives a negative number and starts none.
  int free = CrosspromotionData::Config().maxConnection - busy;
  if (free <= 0) return;
  // Collected first because Download can remove its item from queue before its first wait, which
  // would break a loop still walking over it.
  std::vector<std::shared_ptr<CrosspromotionQueueItem>> starting;
  for (auto& item : queue) {
    if (static_cast<int>(starting.size()) >= free) break;
    if (!item->InFlight && !item->Waiting()) starting.push_back(item);
  }
  for (auto& item : starting) StartRoutine(Download(item));
}

// Holds the item by shared pointer, so it outlives a queue cleared by ApplyManifest. After an
// error the item stays queued, and Update may start it again once it is no longer Waiting.
engine::Routine Crosspromotion::Download(std::shared_ptr<CrosspromotionQueueItem> item) {
  if (!item->IsVaild() || item->Cached()) {
    RemoveFromQueue(item);
    co_return;
  }
  if (!ServicePlatform::InternetReachable()) {
    item->SetError({QueueError::NoInternetConnection, -1, "NoInternet"});
    co_return;
  }
  std::string url = item->GetTextureUrl(item->ResType);
  if (url.empty()) {
    item->SetError({QueueError::Invalid, -1, "Invaild Url"});
    co_return;
  }
  struct Reply {
    bool done = false;
    engine::HttpResponse response;
  };
  // Shared with the callback, so a reply that arrives after the routine has been dropped still
  // writes to live memory.
  auto reply = std::make_shared<Reply>();
  // Set before the request so that Update counts this connection and does not start the item a
  // second time.
  item->InFlight = true;
  ServicePlatform::Http().Get(url, {}, std::chrono::milliseconds(DownloadTimeoutMs),
                              [reply](const engine::HttpResponse& response) {
                                reply->response = response;
                                reply->done = true;
                              });
  // The awaiter is a named local: g++ 12 destroys a capturing lambda temporary inside co_await twice.
  auto arrived = engine::Wait::Until([reply] { return reply->done; });
  co_await arrived;
  // Cleared ahead of the result checks, so each failure path below leaves the item free to be
  // tried again.
  item->InFlight = false;
  const auto& response = reply->response;
  if (!response.Received() || response.status < 200 || response.status >= 300) {
    // A 404 reply is recorded as "HTTP 404"; when nothing was received, the transport's own error
    // text is used.
    item->SetError({QueueError::DownloadFiled, response.status,
                    response.Received() ? "HTTP " + std::to_string(response.status) : response.error});
    co_return;
  }
  std::string error;
  std::vector<std::uint8_t> bytes(response.body.begin(), response.body.end());
  // A 2xx reply can still carry something other than an image; it is then recorded as a failed
  // download with that status.
  auto image = CrosspromotionImages::Decode(bytes, error);
  if (!image) {
    item->SetError({QueueError::DownloadFiled, response.status, error});
    co_return;
  }
  item->ClearError();
  // The image is set before BundleLoaded runs, so its receivers find it ready.
  item->SetReady(image);
  RemoveFromQueue(item);
  BundleLoaded(item->State, item->ResType);
}

std::string Crosspromotion::StoreLink(const std::string& id, CrosspromotionType type) {
  // Only a valid package name goes into the link, which is why id can be appended without
  // escaping.
  if (!Utilities::PackageManager::IsValidPackageName(id)) return {};
  std::string own = ServicePlatform::AppId();
  // %3D and %26 are the escaped '=' and '&'. They keep the three utm fields inside the single
  // referrer value; written plainly, utm_medium and utm_campaign would become parameters of the
  // market link itself.
  return "market://details?id=" + id + "&referrer=utm_source%3D" + own + "%26utm_medium%3D" +
         std::string(ToString(type)) + "%26utm_campaign%3D" + own;
}

void Crosspromotion::OpenUrl(const std::string& id, CrosspromotionType type) {
  if (id.empty()) return;
  std::string link = StoreLink(id, type);
  // An empty id was ignored silently above, whereas a malformed one is logged; neither opens
  // anything.
  if (link.empty()) {
    engine::Log::Warning("Crosspromotion: refused a store link for an id that is not a package name");
    return;
  }
  engine::Device::OpenUrl(link);
}

void Crosspromotion::Clicked(const CrosspromotionManifestItemState& state, CrosspromotionType type) {
  if (state.IsVaild()) OpenUrl(state.Id(), type);
}

}  // namespace OVFramework::Services::Promotion
