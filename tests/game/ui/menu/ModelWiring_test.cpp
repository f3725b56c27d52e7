/*
 * Starts the real game through MenuRun and checks that the model's static ModelServices calls
 * reach the live services behind them. The game starts first and the test's own logger is
 * registered after it, so one event can be followed out of the model. The ad and network answers
 * are compared with what the ad manager and the reachability probe report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model/DailyBonus.h"
#include "game/model/ModelServices.h"
#include "game/services/Ads/Ads.h"
#include "game/services/Analystics/IAnalysticsLogger.h"
#include "game/services/Analystics/OVA.h"
#include "game/services/ServicePlatform.h"
#include "tests/game/ui/menu/MenuRun.h"

namespace {

using namespace menu_test;
using OVFramework::Framework::App;
using OVFramework::Framework::ModelServices;
using OVFramework::Framework::NetworkReachability;

struct RecordingLogger : OVFramework::Services::Analystics::IAnalysticsLogger {
  std::vector<std::string> events;
  bool Availiable() override { return true; }
  void Initialize() override {}
  void LogEvent(std::string_view id, const std::optional<OVFramework::Services::Analystics::AnalyticsParams>&,
                bool) override {
    // The id arrives as a view, so it is copied into an owned string that can still be compared
    // after the call.
    events.emplace_back(id);
  }
};

TEST(ModelWiringTest, TheStartedGameGivesTheModelItsAdsAnalyticsAndNetwork) {
  MenuRun m;
  ASSERT_TRUE(m.Start()) << m.errors;
  auto recorder = std::make_shared<RecordingLogger>();
  OVFramework::Services::Analystics::OVA::RegisterLogger(recorder);

  // The video gift follows the ad manager's readiness.
  ASSERT_NE(App::Ads(), nullptr);
  EXPECT_EQ(ModelServices::CanShowIncentivizedVideo(), App::Ads()->CanShowIncentivizedVideo());
  EXPECT_TRUE(ModelServices::CanShowIncentivizedVideo());  // the desktop stand-in always has one

  // The model's events reach the analytics loggers.
  ModelServices::LogEvent("DailyBonus", {{"Day", 1LL}});
  // Counts this id alone, so other events logged since the registration do not matter; a second
  // delivery would give 2 and fail.
  EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "DailyBonus"), 1);

  // The statistics' network check asks the device.
  OVFramework::Services::ServicePlatform::SetReachability([] { return false; });
  EXPECT_EQ(ModelServices::InternetReachability(), NetworkReachability::NotReachable);
  // An empty function drops the probe set above, which would otherwise still answer after this
  // test.
  OVFramework::Services::ServicePlatform::SetReachability({});
  EXPECT_EQ(ModelServices::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
