#pragma once
// The analytics hub: every event of the program goes through OVA::Log to each logger in turn. Without a
// hub events are dropped. A logger that fails is logged and skipped; the event still reaches the others
// and the caller never sees the failure.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/DateTime.h"
#include "game/core/Manager.h"
#include "game/services/Analystics/IAnalysticsLogger.h"

namespace OVFramework::Services::Analystics {

class OVA : public Core::Manager<OVA> {
 public:
  static constexpr std::string_view LastSessionKey = "analytics-lastsessiontime";
  static constexpr std::string_view InstallVersionKey = "AnalyticsInstallVersion";

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  static void Log(std::string_view eventId, const std::optional<AnalyticsParams>& parameters = std::nullopt,
                  bool oneTime = false);
  void LogEvent(std::string_view eventId, const std::optional<AnalyticsParams>& parameters, bool oneTime);
  static void RegisterLogger(std::shared_ptr<IAnalysticsLogger> logger);

  // The time of the last pause (UTC); now when none is stored or the stored text is unreadable.
  static Core::DateTime LastSession();
  static void SetLastSession(Core::DateTime value);

  static void UpdatePlayerId() {}
  static void LogMonitorEvent(std::string_view, const std::vector<std::pair<std::string, std::string>>&) {}

  const std::vector<std::shared_ptr<IAnalysticsLogger>>& Loggers() const { return loggers; }
  // Forgets pre-registered loggers (tests).
  static void ClearPreRegistered() { PreRegistered().clear(); }

 private:
  static std::vector<std::shared_ptr<IAnalysticsLogger>>& PreRegistered();
  std::vector<std::shared_ptr<IAnalysticsLogger>> loggers;
  bool created = false;
};

}  // namespace OVFramework::Services::Analystics
