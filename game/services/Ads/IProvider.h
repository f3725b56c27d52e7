#pragma once
// An ad network behind the ad manager: the provider itself and the formats it may offer. The placement
// text is the location's name.
#include <functional>
#include <string>

#include "game/services/Ads/AdsTypes.h"

namespace OVFramework::Services::Ads {

class Ads;

class IProvider {
 public:
  virtual ~IProvider() = default;
  // The id used in the priority lists.
  virtual std::string Id() const = 0;
  virtual void Initialize(Ads& host) = 0;
  virtual void OnApplicationPause(bool pause) = 0;
  // Every frame.
  virtual void Update() = 0;
};

class IInterstitial {
 public:
  virtual ~IInterstitial() = default;
  virtual void Show(const std::string& placement) = 0;
  virtual void Show(const std::string& placement, std::function<void()> opened,
                    std::function<void()> closed) = 0;
  virtual bool IsReady() = 0;
  virtual void Cache() = 0;
};

class IVideo {
 public:
  virtual ~IVideo() = default;
  virtual void Show(const std::string& placement, std::function<void(bool)> completed) = 0;
  virtual void Cache() = 0;
  virtual bool IsReady() = 0;
};

class IBanner {
 public:
  virtual ~IBanner() = default;
  virtual void Cache() = 0;
  virtual bool IsReady() = 0;
  virtual void Show(BannerPosition position) = 0;
  virtual void Hide() = 0;
};

class IRectangleBanner {
 public:
  virtual ~IRectangleBanner() = default;
  virtual void Cache() = 0;
  virtual bool IsReady() = 0;
  virtual void Show(BannerPosition position) = 0;
  virtual void Hide() = 0;
};

}  // namespace OVFramework::Services::Ads
