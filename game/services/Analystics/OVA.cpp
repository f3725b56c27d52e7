/*
 * Collects loggers and hands each event to them in the order they were added. Loggers registered
 * before the hub awakes wait in a static list; Awake moves them in first, then creates those
 * enabled in the settings. Start reports a changed build number, and pausing stores the session
 * time, both through the key-value store.
 */
#include "game/services/Analystics/OVA.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/AppDateTime.h"
#include "game/core/BuildInfo.h"
#include "game/services/Analystics/AnalyticsData.h"
#include "game/services/Analystics/LoggerRegistry.h"
#include "game/services/IsoDate.h"

namespace OVFramework::Services::Analystics {

std::vector<std::shared_ptr<IAnalysticsLogger>>& OVA::PreRegistered() {
  static std::vector<std::shared_ptr<IAnalysticsLogger>> list;
  return list;
}

void OVA::Awake() {
  Core::Manager<OVA>::Awake();
  // A duplicate hub must not take the waiting loggers away from the real one.
  if (IsDuplicate()) return;
  // Set before the loggers are created, so one that registers another or logs during its
  // Initialize reaches this hub.
  created = true;
  // These are taken as they are: the hub neither asks whether they are available nor initialises
  // them.
  for (auto& logger : PreRegistered()) loggers.push_back(logger);
  PreRegistered().clear();
  AnalyticsData* data = AnalyticsData::Data();
  if (!data) return;
  for (auto& entry : data->AvailableAnalysticsLoggers) {
    if (!entry.Enable) continue;
    // Caught per entry, so an unknown name or a failing constructor costs only that logger.
    try {
      const LoggerRegistry::Factory* factory = LoggerRegistry::Find(entry.Logger);
      if (!factory) throw std::runtime_error("no logger type named " + entry.Logger);
      std::shared_ptr<IAnalysticsLogger> logger = (*factory)();
      if (!logger) throw std::runtime_error("could not create " + entry.Logger);
      if (!logger->Availiable()) continue;
      logger->Initialize();
      loggers.push_back(std::move(logger));
    } catch (const std::exception& e) {
      engine::Log::Error("CreateLogger:{}", e.what());
    }
  }
}

void OVA::Start() {
  if (IsDuplicate()) return;
  auto& store = engine::KeyValueStore::Default();
  std::string stored = store.GetString(InstallVersionKey, "");
  std::string current = Core::BuildInfo::BuildNumber();
  // Compared before the new number is stored: with "41" stored and build "42", the event carries
  // OldVersion "41".
  if (stored != current) Log("AppUpdate", AnalyticsParams{{"OldVersion", stored}});
  store.SetString(InstallVersionKey, current);
  store.Save();
}

void OVA::OnApplicationPause(bool paused) {
  if (IsDuplicate()) return;
  if (paused) SetLastSession(Core::AppDateTime::UtcNow());
  // Saves on resume as well as on pause.
  engine::KeyValueStore::Default().Save();
}

void OVA::Log(std::string_view eventId, const std::optional<AnalyticsParams>& parameters, bool oneTime) {
  if (OVA* hub = Instance()) hub->LogEvent(eventId, parameters, oneTime);
}

void OVA::LogEvent(std::string_view eventId, const std::optional<AnalyticsParams>& parameters, bool oneTime) {
  if (!created) return;
  // A snapshot: a logger may register another while the event is handed out.
  auto snapshot = loggers;
  // A logger registered during this loop gets its first event with the next call.
  for (auto& logger : snapshot) {
    try {
      logger->LogEvent(eventId, parameters, oneTime);
    } catch (const std::exception& e) {
      engine::Log::Error("Analytics logger failed on {}: {}", eventId, e.what());
    } catch (...) {
      engine::Log::Error("Analytics logger failed on {}", eventId);
    }
  }
}

// Null is ignored. Before the hub has awoken the logger joins the static list and misses the
// events logged until then.
void OVA::RegisterLogger(std::shared_ptr<IAnalysticsLogger> logger) {
  if (!logger) return;
  OVA* hub = IsVaild() ? Instance() : nullptr;
  if (hub && hub->created)
    hub->loggers.push_back(std::move(logger));
  else
    PreRegistered().push_back(std::move(logger));
}

Core::DateTime OVA::LastSession() {
  std::string text = engine::KeyValueStore::Default().GetString(LastSessionKey, "");
  if (auto parsed = IsoDate::ParseUtc(text)) return *parsed;
  return Core::AppDateTime::UtcNow();
}

void OVA::SetLastSession(Core::DateTime value) {
  // Stored as UTC because LastSession parses the text as UTC; writing it to disk is left to the
  // caller's Save.
  engine::KeyValueStore::Default().SetString(LastSessionKey, IsoDate::FormatUtc(value.ToUniversalTime()));
}

}  // namespace OVFramework::Services::Analystics
