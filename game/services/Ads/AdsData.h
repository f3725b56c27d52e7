#pragma once
// The ad manager's settings asset (Configs/AdsData).
#include <string_view>

#include "engine/scene/Ref.h"
#include "game/services/Ads/AdsConfig.h"
#include "game/services/ModuleData.h"

namespace OVFramework::Services::Ads {

class AdsData : public ModuleData {
 public:
  static constexpr std::string_view TypeName = "AdsData";
  static constexpr std::string_view RemoteKey = "OVAds";

  AdsConfig adsConfig;

  template <class V>
  void Fields(V& v) {
    v("adsConfig", adsConfig);
  }

  // The asset's record; the record's defaults without the asset.
  static const AdsConfig& Config();
  std::string Key() const override { return std::string(RemoteKey); }
  std::any configObject() const override { return adsConfig; }

 private:
  static inline engine::Ref<AdsData> cache;
};

}  // namespace OVFramework::Services::Ads
