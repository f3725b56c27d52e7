/*
 * Passes the model's service calls to whichever implementations are registered, with a fixed
 * answer for an absent one. The three pointers are independent, so services may be registered in
 * any order.
 */
#include "game/model/ModelServices.h"

namespace OVFramework::Framework {

namespace {
// Borrowed pointers: an implementation must stay alive until it is replaced or set to null.
IAnalyticsLog* analytics = nullptr;
IRewardedVideoAds* ads = nullptr;
INetworkReachability* network = nullptr;
}  // namespace

void ModelServices::SetAnalytics(IAnalyticsLog* log) { analytics = log; }
void ModelServices::SetAds(IRewardedVideoAds* value) { ads = value; }
void ModelServices::SetNetwork(INetworkReachability* value) { network = value; }

void ModelServices::LogEvent(std::string_view eventName, const AnalyticsParams& parameters) {
  if (analytics) analytics->Log(eventName, parameters, false);
}

bool ModelServices::CanShowIncentivizedVideo() { return ads && ads->CanShowIncentivizedVideo(); }

NetworkReachability ModelServices::InternetReachability() {
  // The default counts as connected, so code that asks is not held back before a service is
  // registered.
  return network ? network->InternetReachability() : NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace OVFramework::Framework
