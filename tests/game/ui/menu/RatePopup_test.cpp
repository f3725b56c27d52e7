// The rating popup from its layout: stars, the store's review flow for a good rating, the feedback page
// for a poor one, and one counted ask per dismissal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>

#include "app/Registry.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/sdk/Sdks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestDriver.h"
#include "game/core/App.h"
#include "game/services/Rater/AppRater.h"
#include "game/ui/menu/UIRatePopup.h"

namespace {

using OVFramework::Framework::App;
using OVFramework::Framework::Rater::AppRater;
using OVFramework::Framework::Rater::UIRatePopup;

// Every test starts with the popup already open under a canvas and on its stars. The fixture gives
// it a temporary folder, a new key-value store and a desktop review object, and counts the
// callbacks in feedback, loading and closed. A failed ASSERT in SetUp skips the test body, but
// TearDown still runs.
class RatePopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    // The random number and the process id keep test processes running at the same time from
    // sharing a prefs file.
    root = std::filesystem::temp_directory_path() /
           ("vardosk-rate-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    engine::DataFolder::SetOverride(root);
    engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(root / "prefs.json"));
    engine::Device::SetHeadless(true);
    engine::Sdks::ResetAll();
    review = std::make_shared<engine::DesktopInAppReview>();
    engine::Sdks::SetInAppReview(review);
    AppRater::SetFeedbackOpener([this] { ++feedback; });
    // loading is a balance, not a total: 1 means the popup was asked for and not yet taken down,
    // and 0 means starts and ends match. A second start without an end would show as 2.
    subs += App::StartShowLoadingPopupEvent().Subscribe([this] { ++loading; });
    subs += App::EndShowLoadingPopupEvent().Subscribe([this] { --loading; });

    app::RegisterAllTypes();
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    world = std::make_unique<engine::World>(std::move(options));
    ui = std::make_unique<engine::UiTestDriver>(*world);
    ui->Events();
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* prefab = engine::Resources::Load<engine::GameObject>("UI/Menu/RatePopup");
    ASSERT_NE(prefab, nullptr);
    auto* g = engine::Instantiate(*prefab, &canvas->transform());
    g->SetName("RatePopup");
    popup = g->GetComponent<UIRatePopup>();
    ASSERT_NE(popup, nullptr);
    popup->Show([this](auto*) { ++closed; });
    world->RunFrames(20);
    ASSERT_TRUE(Visible("Panel/Rate"));
  }
  // The handlers capture this, so they are dropped first. The driver was built on the world and
  // goes before it, and the world goes before the store and folder are taken away. The error_code
  // overload keeps a failed removal from throwing.
  void TearDown() override {
    subs.Clear();
    ui.reset();
    world.reset();
    AppRater::SetFeedbackOpener({});
    engine::Sdks::ResetAll();
    engine::KeyValueStore::SetDefault(nullptr);
    engine::DataFolder::SetOverride({});
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    engine::Log::SetConsole(true);
  }
  // An empty path stands for the popup's root, so Visible("") asks about the whole popup.
  static std::string Path(const std::string& p) {
    return p.empty() ? "Canvas/RatePopup" : "Canvas/RatePopup/" + p;
  }
  bool Visible(const std::string& p) const { return ui->IsVisible(Path(p)); }
  // The twenty frames after the click let transitions finish before the caller checks anything, so
  // a state that lasts just a few frames can't be seen through Tap.
  bool Tap(const std::string& p) {
    bool hit = ui->Click(Path(p));
    world->RunFrames(20);
    return hit;
  }
  // Adds each visible "Lit" child as 1. With star 4 chosen, stars 1 to 4 count and 5 does not,
  // giving 4.
  int Lit() const {
    int n = 0;
    for (int i = 1; i <= 5; ++i) n += Visible("Panel/Rate/Stars/" + std::to_string(i) + "/Lit");
    return n;
  }
  // The default of 0 covers the time before the first ask, when the key has not been written.
  static int Asks() { return engine::KeyValueStore::Default().GetInt(AppRater::SaveTag::AskedForRating, 0); }

  std::filesystem::path root;
  std::shared_ptr<engine::DesktopInAppReview> review;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::UiTestDriver> ui;
  UIRatePopup* popup = nullptr;
  engine::SubscriptionSet subs;
  int feedback = 0, loading = 0, closed = 0;
};

TEST_F(RatePopupTest, AGoodRatingGoesThroughTheStoresReviewFlowAndCloses) {
  EXPECT_EQ(Lit(), 0);
  EXPECT_TRUE(Tap("Panel/Rate/Stars/5"));
  EXPECT_EQ(popup->_selectedStarNum, 5);
  EXPECT_EQ(Lit(), 5);
  EXPECT_TRUE(Tap("Panel/Rate/Stars/4"));
  EXPECT_EQ(Lit(), 4) << "stars below the chosen one are lit, the others not";

  // Called directly instead of through Tap, because no frame may pass before the in-progress state
  // is checked below.
  popup->OnRateClicked();
  popup->OnRateClicked();  // a double tap starts one review
  EXPECT_TRUE(popup->Reviewing());
  EXPECT_EQ(loading, 1) << "the loading popup is up during the review";
  EXPECT_FALSE(Visible("Panel")) << "the rating panel makes way for the store";
  world->RunFrames(30);
  EXPECT_EQ(review->Requests(), 1);
  ASSERT_EQ(review->Launched().size(), 1u);
  EXPECT_EQ(review->Launched()[0], AppRater::Config::GetOSUrl());
  EXPECT_FALSE(popup->Reviewing());
  EXPECT_EQ(loading, 0);
  EXPECT_FALSE(Visible(""));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Asks(), 1);
  EXPECT_FALSE(AppRater::HasRated()) << "only a poor rating is remembered as given";
  EXPECT_EQ(feedback, 0);
}

TEST_F(RatePopupTest, AFailedReviewRequestClosesAsIfTheReviewHadEnded) {
  review->SetRequestFails(true);
  Tap("Panel/Rate/Stars/5");
  Tap("Panel/Rate/Rate");
  // The request was made but nothing was launched, and the popup still closes and counts its ask,
  // so a failing store can't leave the loading popup up.
  EXPECT_EQ(review->Requests(), 1);
  EXPECT_TRUE(review->Launched().empty());
  EXPECT_FALSE(Visible(""));
  EXPECT_EQ(loading, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Asks(), 1);
}

TEST_F(RatePopupTest, APoorRatingOffersTheFeedbackPageAndRemembersTheRating) {
  Tap("Panel/Rate/Stars/2");
  EXPECT_TRUE(Tap("Panel/Rate/Rate"));
  EXPECT_TRUE(AppRater::HasRated());
  EXPECT_EQ(review->Requests(), 0);
  EXPECT_FALSE(Visible("Panel/Rate"));
  EXPECT_TRUE(Visible("Panel/Report"));
  EXPECT_TRUE(Tap("Panel/Report/Feedback"));
  EXPECT_EQ(feedback, 1);
  EXPECT_FALSE(Visible(""));
  EXPECT_EQ(Asks(), 1);

  // Shown again, it starts on the stars.
  popup->Show();
  world->RunFrames(20);
  EXPECT_TRUE(Visible("Panel/Rate"));
  EXPECT_FALSE(Visible("Panel/Report"));
}

TEST_F(RatePopupTest, OnlyAStarNumberChangesTheChoiceAndRateWaitsForOne) {
  Tap("Panel/Rate/Rate");  // no star yet: nothing happens
  EXPECT_TRUE(Visible("Panel/Rate"));
  EXPECT_FALSE(AppRater::HasRated());
  Tap("Panel/Rate/Stars/3");
  // Starting from 3 exposes a lenient parser: atoi would turn both "4x" and " 4" into 4. "0", "6"
  // and "-1" are whole numbers outside 1 to 5.
  for (const char* name : {"Glow", "", "3.5", "4x", " 4", "0", "6", "-1"}) {
    popup->OnStarNamed(name);
    EXPECT_EQ(popup->_selectedStarNum, 3) << "'" << name << "'";
  }
  engine::GameObject* stars = ui->Find(Path("Panel/Rate/Stars"));
  popup->OnStarClicked(stars);  // an object named "Stars"
  popup->OnStarClicked(nullptr);
  EXPECT_EQ(popup->_selectedStarNum, 3);
  EXPECT_EQ(Lit(), 3);
}

TEST_F(RatePopupTest, EachRealDismissalCountsOneAsk) {
  // Click is used without Tap's frames so that the next Dismiss arrives while the popup is still
  // closing.
  EXPECT_TRUE(ui->Click(Path("Panel/Rate/Later")));
  popup->Dismiss();  // closing while the close runs is no second ask
  world->RunFrames(20);
  EXPECT_FALSE(Visible(""));
  popup->Dismiss();  // already closed
  EXPECT_EQ(Asks(), 1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(AppRater::CanAskForRating()) << "one ask is the most the default rules allow";
}

}  // namespace
