/*
 * Shares its static flag with the dependency check, so components started after a success skip the
 * check.
 */
#include "game/services/Analystics/CrashReportingInit.h"

#include "engine/sdk/Sdks.h"
#include "game/services/Analystics/AppAnalyticsLogger.h"

namespace OVFramework::Services::Analystics {

void CrashReportingInit::Start() {
  if (Ready()) return;
  CheckDependencies(engine::Sdks::Analytics(), ready);
}

}  // namespace OVFramework::Services::Analystics
