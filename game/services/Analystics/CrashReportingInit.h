#pragma once
// Makes the crash-reporting service of the analytics SDK ready: when the component starts and the ready
// flag is not set yet, it runs the SDK's dependency check, whose success sets the flag. As a logger of the
// hub it does nothing.
#include <atomic>
#include <memory>

#include "engine/scene/Behaviour.h"
#include "game/services/Analystics/IAnalysticsLogger.h"

namespace OVFramework::Services::Analystics {

class CrashReportingInit : public engine::Behaviour {
 public:
  static constexpr std::string_view TypeName = "OVFramework.Services.Analystics.CrashReportingInit";

  void Start() override;
  static bool Ready() { return ready->load(std::memory_order_acquire); }
  static void ResetReady() { ready->store(false, std::memory_order_release); }

  // The hub's logger of the same name.
  class Logger : public IAnalysticsLogger {
   public:
    bool Availiable() override { return true; }
    void Initialize() override {}
    void LogEvent(std::string_view, const std::optional<AnalyticsParams>&, bool) override {}
  };

 private:
  static inline std::shared_ptr<std::atomic<bool>> ready = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace OVFramework::Services::Analystics
