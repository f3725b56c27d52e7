/*
 * Answers both review steps through the scheduler, with a store link that the launch opens.
 */
#include "engine/sdk/InAppReview.h"

#include "engine/platform/Device.h"

namespace engine {

void DesktopInAppReview::RequestReviewFlow(
    std::function<void(std::optional<ReviewInfo> info, const std::string& error)> done) {
  ++requests;
  // Copied at the time of the request, so a later SetRequestFails affects only following requests.
  bool fails = requestFails;
  scheduler.After(0, [fails, done = std::move(done)] {
    if (!done) return;
    if (fails)
      done(std::nullopt, "The review flow is not available.");
    else
      done(ReviewInfo{"market://details?id=" + Device::AppId()}, {});
  });
}

void DesktopInAppReview::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) {
  launched.push_back(info.storeUrl);
  Device::OpenUrl(info.storeUrl);
  // Completion is reported whether or not the page opened.
  scheduler.After(0, [done = std::move(done)] {
    if (done) done();
  });
}

}  // namespace engine
