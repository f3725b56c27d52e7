/*
 * Looks the asset up through the class-wide cache at each call; the static fallback keeps the
 * returned reference valid.
 */
#include "game/services/Ads/AdsData.h"

namespace OVFramework::Services::Ads {

const AdsConfig& AdsData::Config() {
  static const AdsConfig defaults;
  AdsData* data = Cached(cache);
  return data ? data->adsConfig : defaults;
}

}  // namespace OVFramework::Services::Ads
