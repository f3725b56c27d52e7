#pragma once
// The app store's in-app review flow: request a review (answers a review info or an error), then launch
// the flow with it and wait for its end. Callbacks run on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/SdkScheduler.h"

namespace engine {

struct ReviewInfo {
  std::string storeUrl;
};

class IInAppReview {
 public:
  virtual ~IInAppReview() = default;
  virtual void RequestReviewFlow(
      std::function<void(std::optional<ReviewInfo> info, const std::string& error)> done) = 0;
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;
};

// On the desktop the flow opens the application's store page through the URL opener.
class DesktopInAppReview : public IInAppReview {
 public:
  void RequestReviewFlow(
      std::function<void(std::optional<ReviewInfo> info, const std::string& error)> done) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;

  void SetRequestFails(bool fails) { requestFails = fails; }
  int Requests() const { return requests; }
  const std::vector<std::string>& Launched() const { return launched; }

 private:
  bool requestFails = false;
  int requests = 0;
  std::vector<std::string> launched;
  SdkScheduler scheduler;
};

}  // namespace engine
