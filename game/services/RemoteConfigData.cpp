/*
 * Fetches the settings asset through Cached and the static cache reference.
 */
#include "game/services/RemoteConfigData.h"

namespace OVFramework::Services {

RemoteConfigData* RemoteConfigData::Data() { return Cached(cache); }

}  // namespace OVFramework::Services
