#include "game/services/Rater/AppRater.h"

#include "engine/platform/Device.h"
#include "tests/game/services/ServicesTestSupport.h"

using OVFramework::Framework::Rater::AppRater;
using namespace servicestest;

namespace {

class AppRaterTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    MakeWorld();
  }
  engine::KeyValueStore& Store() { return engine::KeyValueStore::Default(); }
};

TEST_F(AppRaterTest, FirstRunOnlineMayAskOnceWithTheDefaults) {
  EXPECT_TRUE(AppRater::CanAskForRating());
  AppRater::AskForRating();
  EXPECT_EQ(Store().GetString(AppRater::SaveTag::LastAskedDate), "2027-03-01");
  EXPECT_FALSE(AppRater::CanAskForRating());
  AdvanceUtc(30 * 86400.0);
  EXPECT_FALSE(AppRater::CanAskForRating());
}

TEST_F(AppRaterTest, SeveralAsksComeOnLaterUtcDaysOnly) {
  UseConfig({{"AppRate", R"({"MaxAskTime": 3})"}});
  SetUtcNow(DateTime(2027, 3, 1, 23, 0, 0, 0, DateTimeKind::Utc));
  AppRater::AskForRating();
  EXPECT_FALSE(AppRater::CanAskForRating());
  AdvanceUtc(1800);  // 23:30, same day
  EXPECT_FALSE(AppRater::CanAskForRating());
  AdvanceUtc(3600);  // 00:30 the next day
  EXPECT_TRUE(AppRater::CanAskForRating());
}

TEST_F(AppRaterTest, StarsDecideBetweenTheStoreAndRememberingARating) {
  EXPECT_FALSE(AppRater::GoRating(3));
  EXPECT_TRUE(AppRater::HasRated());
  EXPECT_FALSE(AppRater::CanAskForRating());
  Store().DeleteAll();
  EXPECT_TRUE(AppRater::GoRating(4));
  EXPECT_FALSE(Store().HasKey(AppRater::SaveTag::HasRated));
}

TEST_F(AppRaterTest, OfflineOrDisabledNeverAsks) {
  OVFramework::Services::ServicePlatform::SetReachability([] { return false; });
  EXPECT_FALSE(AppRater::CanAskForRating());
  OVFramework::Services::ServicePlatform::SetReachability({});
  UseConfig({{"AppRate", R"({"Enabled": false})"}});
  EXPECT_FALSE(AppRater::CanAskForRating());
}

TEST_F(AppRaterTest, AnUnreadableLastAskedDateCountsAsNeverAsked) {
  UseConfig({{"AppRate", R"({"MaxAskTime": 5})"}});
  for (const char* text : {"3/1/2027", "01.03.2027", "garbage", "0001-01-01x"}) {
    Store().SetString(AppRater::SaveTag::LastAskedDate, text);
    EXPECT_TRUE(AppRater::CanAskForRating()) << text;
  }
  Store().SetString(AppRater::SaveTag::LastAskedDate, "0001-01-01");  // the earliest day: no overflow
  EXPECT_TRUE(AppRater::CanAskForRating());
}

TEST_F(AppRaterTest, LinksAndEscaping) {
  EXPECT_EQ(AppRater::Config::GetOSUrl(), "market://details?id=" + engine::Device::AppId());
  EXPECT_EQ(AppRater::MyEscape("a b+c&d"), "a%20b%2Bc%26d");
  bool opened = false;
  AppRater::SetFeedbackOpener([&] { opened = true; });
  AppRater::SendMail();
  EXPECT_TRUE(opened);
  AppRater::SetFeedbackOpener({});
}

}  // namespace
