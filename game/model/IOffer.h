#pragma once
#include <vector>

namespace OVFramework::Framework::Store::Offer {

class IOffer {
 public:
  virtual ~IOffer() = default;
  virtual bool CanShowOffer() const = 0;
  virtual void Init() = 0;
  virtual void Deinit() = 0;
  virtual void OnStartSession() = 0;
  virtual void OnEndSession() = 0;
};

// The ladder's value at a step; the last value repeats. 0 for an empty ladder.
int LadderValue(const std::vector<int>& ladder, int step);

}  // namespace OVFramework::Framework::Store::Offer
