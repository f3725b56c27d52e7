/*
 * Data() goes through the class's one static reference on every call.
 */
#include "game/services/Analystics/AnalyticsData.h"

namespace OVFramework::Services::Analystics {

AnalyticsData* AnalyticsData::Data() { return Cached(cache); }

}  // namespace OVFramework::Services::Analystics
