// The maker's other apps on screen (the rotating icon, the promotion banner and its popup, the fixed
// store buttons) through the real start-up with a manifest in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Device.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/AdPresenter.h"
#include "engine/sdk/FakeMediationSdk.h"
#include "engine/sdk/ImageCodec.h"
#include "engine/sdk/Sdks.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/level/GameManager.h"
#include "game/services/Promotion/Crosspromotion.h"
#include "game/services/ServicePlatform.h"
#include "game/ui/level/UILoading.h"
#include "game/ui/menu/UICrosspromotion.h"
#include "game/ui/menu/UICrosspromotionButton.h"
#include "game/ui/menu/UICrosspromotionIcon.h"
#include "game/ui/menu/UICrosspromotionRectBanner.h"
#include "tests/game/ui/menu/MenuRun.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using namespace menu_test;
using OVFramework::Services::Promotion::Crosspromotion;
using OVFramework::Services::Promotion::CrosspromotionType;

// One entry of the manifest that SeedPromotion writes. The colour fills the app's pictures, so a
// captured frame can tell which app is on screen.
struct PromotedApp {
  std::string bundle;
  engine::Color32 color;
  bool promotion = false;  // has a promotion picture
};

// Writes a picture of a single colour, four bytes per pixel. Alpha is fixed at 255, so the alpha
// of the given colour plays no part.
void WritePng(const std::filesystem::path& file, int w, int h, engine::Color32 c) {
  engine::ImageCodec::Image image{w, h, {}};
  for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, 255});
  auto bytes = engine::ImageCodec::EncodePng(image);
  // An output stream does not create missing folders, so the app's folder has to exist before the
  // file is opened.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

// The cached manifest and the apps' pictures in the data folder, as a previous run would leave them.
void SeedPromotion(const std::filesystem::path& data, const std::vector<PromotedApp>& apps) {
  nlohmann::json items = nlohmann::json::array();
  for (auto& app : apps) {
    nlohmann::json item{{"bundleid", app.bundle},
                        {"name", app.bundle},
                        {"iconurl", "https://cdn.example.org/" + app.bundle + "/icon.png"}};
    // The picture lies under the bundle id with the same file name as in the manifest's address,
    // so the entry and its cached file belong together.
    WritePng(data / app.bundle / "icon.png", 64, 64, app.color);
    if (app.promotion) {
      // The address and the file are added together; an app without the flag has neither, which is
      // how tests ask for an icon without a promotion.
      item["promotionimageurl"] = "https://cdn.example.org/" + app.bundle + "/promo.png";
      WritePng(data / app.bundle / "promo.png", 600, 300, app.color);
    }
    items.push_back(item);
  }
  // Needed for an empty list, where no WritePng call has created the folder. The manifest is then
  // still written, with an empty item list.
  std::filesystem::create_directories(data);
  std::ofstream(data / "BtcDfYTeRNwpM.txt")
      << nlohmann::json{{"Android", {{"version", 3}, {"itemlist", items}}}}.dump();
}

// The line the headless device logs in place of opening a link; tests search the captured log for
// it.
std::string Opened(const std::string& link) { return "Headless; not opening " + link; }

class PromotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Device::SetHeadless(true);  // links are logged, never handed to a real opener
    // The shared timer is static and outlives a test, so without the reset a cycle could begin
    // partway through its interval.
    UICrosspromotionIcon::ResetShared();
    // The promotion popup belongs to the first menu display of a session, so every test has to
    // begin as a new session, whatever ran before it.
    OVFramework::Framework::UI::UIControl::SetSessionStart(true);
    // No rectangle ad fills, so the promotion banner is what stands in for one.
    engine::Sdks::SetMediation(nullptr);
    // After the null above, Mediation() has to supply an instance again; the cast checks that it
    // is the fake, which is the one that can be scripted.
    auto fake = std::dynamic_pointer_cast<engine::FakeMediationSdk>(engine::Sdks::Mediation());
    ASSERT_NE(fake, nullptr);
    // Queues 64 failed banner loads, so repeated requests keep failing while the script lasts. It
    // has to be in place before the game starts and asks for ads.
    fake->ScriptLoads(engine::MediationAdUnit::Banner, std::vector<bool>(64, false));
  }
  // Drops the scripted fake, so its failed loads do not carry over into other tests.
  void TearDown() override { engine::Sdks::SetMediation(nullptr); }
  void Start(const std::vector<PromotedApp>& apps) {
    // The files must be there before the game starts, because the start-up reads the manifest from
    // the data folder.
    SeedPromotion(m.install.Data(), apps);
    ASSERT_TRUE(m.Start()) << m.errors;
    icon = m.ui.Get<UICrosspromotionIcon>(m.Window("HomeWindow/MoreGames/Promo"));
    ASSERT_NE(icon, nullptr);
  }
  // With no app on the icon this gives an empty string, so a comparison fails with a readable
  // message and not on a null pointer.
  std::string Shown() const { return icon->State() ? icon->State()->Id() : std::string(); }

  // Captures from Info upwards, the level at which the tests look for the links that were not
  // opened.
  engine::LogCapture log{engine::LogLevel::Info};
  MenuRun m;
  UICrosspromotionIcon* icon = nullptr;
};

TEST_F(PromotionTest, ThreeAppsCycleEveryTenSecondsAndATapOpensTheCurrentOneAndShowsTheNext) {
  Start({{"com.example.alpha", {220, 40, 40, 255}},
         {"com.example.beta", {40, 200, 60, 255}},
         {"com.example.gamma", {40, 80, 220, 255}}});
  m.Frames(20);  // the first icon's fade
  ASSERT_TRUE(icon->Showing());
  EXPECT_EQ(Shown(), "com.example.alpha");
  EXPECT_TRUE(m.ui.IsVisible(m.Window("HomeWindow/MoreGames/Promo/Group/Icon")));
  EXPECT_NE(m.ui.Get<engine::RawImage>(m.Window("HomeWindow/MoreGames/Promo/Group/Icon"))->GetTexture(),
            nullptr);

  // The next app comes after ten seconds of frames, not before.
  int due = static_cast<int>((10 - UICrosspromotionIcon::SharedTimer()) * 60 + 0.5f);
  int frames = 0;
  // The limit is two full intervals, so a stuck cycle ends in a failed check and not in an endless
  // loop.
  while (Shown() == "com.example.alpha" && frames < 1200) {
    m.Frames(1);
    ++frames;
  }
  EXPECT_EQ(Shown(), "com.example.beta");
  EXPECT_NEAR(frames, due, 2) << "ten seconds at sixty frames a second";

  // Emptied before the tap, so a link found afterwards can only come from that tap.
  log.Clear();
  EXPECT_TRUE(m.Tap(m.Window("HomeWindow/MoreGames/Promo/Group")));
  EXPECT_TRUE(log.Contains(Opened(Crosspromotion::StoreLink("com.example.beta", CrosspromotionType::Icon))))
      << "the tapped app's store page";
  EXPECT_EQ(Shown(), "com.example.gamma") << "and the next one at once";
  // 640 frames are a little over ten seconds: long enough for one change and too short for two, so
  // gamma must give way to alpha and to nothing later.
  m.Frames(600 + 40);  // and its fade
  EXPECT_EQ(Shown(), "com.example.alpha") << "the cycle wraps";

  engine::CapturedFrame frame;
  if (engine::OffscreenRenderingAvailable()) {
    ASSERT_TRUE(m.Capture(frame, "home-promotion"));
    engine::Vector2 c = m.ui.ScreenCenter(m.Window("HomeWindow/MoreGames/Promo/Group/Icon"));
    int x = static_cast<int>(c.x), y = frame.height - static_cast<int>(c.y);
    auto red = [](engine::Color32 p) { return p.r > 180 && p.g < 80 && p.b < 80; };
    // A square of about 40 by 40 pixels around the icon's middle has to be nearly all red, which
    // only alpha's colour of the three can satisfy.
    EXPECT_GT(frame.Fraction(x - 20, y - 20, x + 20, y + 20, red), 0.9f) << "the red app's icon";
  }
}

TEST_F(PromotionTest, OneAppStaysAndItsTimerStartsOverEveryInterval) {
  Start({{"com.example.solo", {200, 200, 40, 255}}});
  m.Frames(20);
  ASSERT_TRUE(icon->Showing());
  float start = UICrosspromotionIcon::SharedTimer();
  for (int round = 0; round < 3; ++round) {
    // 600 frames are exactly one interval, so a timer that starts over is back at the same reading
    // each round, while one that kept counting would be ten seconds further on.
    m.Frames(600);
    EXPECT_EQ(Shown(), "com.example.solo");
    EXPECT_TRUE(icon->Showing());
    // The tolerance of 0.05 seconds is three frames at sixty a second, enough for rounding but far
    // below an interval.
    EXPECT_NEAR(UICrosspromotionIcon::SharedTimer(), start, 0.05f)
        << "started over, not stuck past the interval";
  }
}

TEST_F(PromotionTest, APromotionPictureShowsInThePopupAtTheSessionStartAndCloseTakesBoth) {
  Start({{"com.example.alpha", {240, 150, 30, 255}, true}});
  const std::string popup = m.Popup("SplashAdPopup");
  const std::string picture = m.Popup("PromotionBanner/Group/Picture");
  ASSERT_TRUE(m.ui.IsVisible(popup)) << "the first menu display shows the promotion";
  EXPECT_TRUE(m.ui.IsVisible(picture));
  auto* banner = UICrosspromotionRectBanner::Instance();
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->Loaded());
  auto* rect = m.ui.Get<engine::RectTransform>(picture);
  // SeedPromotion wrote the picture at 600 by 300, so the same size here shows that it was not
  // scaled.
  EXPECT_EQ(rect->SizeDelta(), (engine::Vector2{600, 300})) << "native size, inside its frame";

  engine::CapturedFrame frame;
  if (engine::OffscreenRenderingAvailable()) {
    ASSERT_TRUE(m.Capture(frame, "splash-promotion"));
    auto orange = [](engine::Color32 p) { return p.r > 200 && p.g > 120 && p.g < 180 && p.b < 70; };
    EXPECT_GT(frame.Fraction(560, 300, 720, 400, orange), 0.95f) << "the picture in the middle";
  }

  log.Clear();
  EXPECT_TRUE(m.Tap(picture));
  EXPECT_TRUE(
      log.Contains(Opened(Crosspromotion::StoreLink("com.example.alpha", CrosspromotionType::Banner))));
  EXPECT_TRUE(m.Tap(m.Popup("SplashAdPopup/Panel/Close")));
  EXPECT_FALSE(m.ui.IsVisible(popup));
  // The picture lives under the banner and not under the popup, so hiding the popup alone would
  // leave it on screen.
  EXPECT_FALSE(m.ui.IsVisible(picture));
  EXPECT_TRUE(m.ui.IsVisible(m.Window("HomeWindow")));
}

TEST_F(PromotionTest, WithoutAPromotionPictureTheSessionStartsOnTheHomeScreenAlone) {
  Start({{"com.example.alpha", {220, 40, 40, 255}}});
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("SplashAdPopup")));
  auto* banner = UICrosspromotionRectBanner::Instance();
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->Loaded());
  // Asked directly, the popup has nothing to show and closes at once, running its callback.
  int closed = 0;
  auto* splash = m.ui.Get<OVFramework::Framework::UI::UIPopupWindow>(m.Popup("SplashAdPopup"));
  ASSERT_NE(splash, nullptr);
  splash->Show([&](auto*) { ++closed; });
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("SplashAdPopup")));
  EXPECT_EQ(closed, 1);
}

TEST_F(PromotionTest, FixedStoreButtonsOpenTheirLinkAndMoreGamesTheMakersPage) {
  // An empty list still leaves a valid manifest, so this covers having no apps and not a missing
  // file.
  Start({});
  EXPECT_FALSE(icon->Showing()) << "no promoted app: the icon's group stays hidden";
  EXPECT_FALSE(m.ui.IsVisible(m.Window("HomeWindow/MoreGames/Promo/Group")));
  auto* presenter = dynamic_cast<engine::HeadlessAdPresenter*>(engine::Sdks::AdPresenter().get());
  ASSERT_NE(presenter, nullptr);
  int ads = presenter->PresentedCount();
  log.Clear();
  EXPECT_TRUE(m.Tap(m.Window("HomeWindow/MoreGames/More")));
  bool interstitial = presenter->PresentedCount() > ads;
  // Comparing two booleans for inequality demands exactly one of them: an interstitial with no
  // link, or the link with no interstitial. Both together fail, and so does neither.
  EXPECT_NE(interstitial, log.Contains(Opened("market://search?q=pub:Orvane")))
      << "an interstitial, or else the maker's page";
  // Closes the interstitial, if one came up, before the test goes on to the options.
  presenter->CloseNow(true);

  m.Frames(30);
  ASSERT_TRUE(m.Tap(m.Window("TopBar/Bar/Options")));
  m.Frames(30);
  engine::CapturedFrame frame;
  if (engine::OffscreenRenderingAvailable()) m.Capture(frame, "options-promotion");
  log.Clear();
  EXPECT_TRUE(m.Tap(m.Window("OptionWindow/OtherGame")));
  EXPECT_TRUE(log.Contains(Opened(UICrosspromotion::Link("com.orvane.tidewatch"))));
}

TEST(PromotionLinks, OnlyPackageNamesMakeALink) {
  std::string own = OVFramework::Services::ServicePlatform::AppId();
  // The two widgets name the source differently: here utm_source is a parameter of the link
  // itself.
  EXPECT_EQ(UICrosspromotion::Link("com.orvane.tidewatch"),
            "market://details?id=com.orvane.tidewatch&utm_source=" + own);
  // Here the source sits inside the referrer's value, so its own signs are escaped: %3D is an
  // equals sign and %26 an ampersand. Unescaped, the ampersand would end the referrer and start a
  // new parameter.
  EXPECT_EQ(UICrosspromotionButton::Link("com.example.alpha"),
            "market://details?id=com.example.alpha&referrer=utm_source%3D" + own + "%26utm_medium%3Dbutton");
  // Each entry breaks the package form in its own way: empty, no dot, an added parameter, slashes,
  // a space, another scheme, a trailing newline and a leading dot. The answer is an empty link and
  // not a cleaned-up one.
  for (const char* bad :
       {"", "alpha", "com.example.alpha&referrer=x", "com.example/../x", "com.example alpha",
        "javascript:alert(1)", "com.example.alpha\n", ".com.example"}) {
    EXPECT_EQ(UICrosspromotion::Link(bad), "") << bad;
    EXPECT_EQ(UICrosspromotionButton::Link(bad), "") << bad;
  }
  engine::LogCapture log(engine::LogLevel::Info);
  engine::Device::SetHeadless(true);
  menu_test::MenuWorld w;
  auto* g = w.Child("Store");
  auto* fixed = g->AddComponent<UICrosspromotion>();
  // Set straight on the field, so the id is checked on the way from the click and not just in
  // Link.
  fixed->_appId = "com.example.alpha;reboot";
  fixed->OnPlayClicked();
  auto* button = g->AddComponent<UICrosspromotionButton>();
  button->_bundleId = "https://evil.example.org/";
  button->OnClick();
  EXPECT_EQ(log.Count("not opening"), 0) << "nothing opened for a bad id";
  // One message from each widget: a refused click leaves a trace in the log.
  EXPECT_EQ(log.Count("is not a package name"), 2);
}

TEST(PromotionWidgets, WithoutTheServiceTheIconAndTheBannerRemoveThemselves) {
  engine::LogCapture log(engine::LogLevel::Info);
  menu_test::MenuWorld w;
  // The precondition of this test: the widgets remove themselves only when the promotion service
  // is not set up, so a service left over from another test would spoil it.
  ASSERT_FALSE(Crosspromotion::IsVaild());
  // A Ref turns false once its object is destroyed, so it can be asked after the removal, where a
  // raw pointer would dangle.
  engine::Ref<engine::GameObject> iconObject = w.Child("Icon");
  iconObject->AddComponent<UICrosspromotionIcon>();
  engine::Ref<engine::GameObject> bannerObject = w.Child("Banner");
  bannerObject->AddComponent<UICrosspromotionRectBanner>();
  // Frames let the new components start and the destruction they ask for take effect.
  w.Frames(2);
  EXPECT_FALSE(iconObject);
  EXPECT_FALSE(bannerObject);
  // The static instance must not keep pointing at the banner that has gone.
  EXPECT_EQ(UICrosspromotionRectBanner::Instance(), nullptr);
  EXPECT_EQ(log.Count("Don't support crosspromotion"), 2);
}

}  // namespace

// With no rectangle ad ready, the quit question shows the promotion picture in its banner layout,
// and takes the picture away when it closes.
TEST_F(PromotionTest, TheExitQuestionShowsThePromotionWhereNoAdIsReady) {
  Start({{"com.example.alpha", {240, 150, 30, 255}, true}});
  const std::string picture = m.Popup("PromotionBanner/Group/Picture");
  // The session's first display has already put the picture up in the splash popup. It is closed
  // first, so that a picture seen later comes from the exit question.
  ASSERT_TRUE(m.Tap(m.Popup("SplashAdPopup/Panel/Close")));
  ASSERT_FALSE(m.ui.IsVisible(picture));
  m.ui.Back();
  m.Frames(20);
  ASSERT_TRUE(m.ui.IsVisible(m.Popup("ExitGamePopup/Panel/Quit")));
  EXPECT_TRUE(m.ui.IsVisible(m.Popup("ExitGamePopup/Panel/Ads")));
  // The popup has a layout with a banner and one without; the two must not show together.
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("ExitGamePopup/Panel/Plain")));
  EXPECT_TRUE(m.ui.IsVisible(picture));
  // Inside the popup's banner area, clear of its buttons.
  auto box = [&](const std::string& path) {
    return m.ui.Get<engine::RectTransform>(path)->GetWorldCorners();
  };
  // Corner 0 is the lower left and corner 2 the upper right, so two corners describe each box.
  auto shown = box(picture), area = box(m.Popup("ExitGamePopup/Panel/Ads")),
       quit = box(m.Popup("ExitGamePopup/Panel/Quit"));
  // The picture must lie within the area on all four sides; half a unit is allowed for rounding.
  EXPECT_TRUE(shown[0].x >= area[0].x - 0.5f && shown[0].y >= area[0].y - 0.5f &&
              shown[2].x <= area[2].x + 0.5f && shown[2].y <= area[2].y + 0.5f);
  // The picture's lower edge lies above the button's upper edge, so a tap on Quit cannot land on
  // the promotion.
  EXPECT_GT(shown[0].y, quit[2].y);
  m.ui.Back();
  m.Frames(20);
  EXPECT_FALSE(m.ui.IsVisible(m.Popup("ExitGamePopup")));
  EXPECT_FALSE(m.ui.IsVisible(picture));
}

// Without a rectangle ad the loading screen shows the promotion picture, takes its long time for it,
// and takes the picture away when the level starts.
TEST_F(PromotionTest, TheLoadingScreenShowsThePromotionWhereNoAdIsReady) {
  Start({{"com.example.alpha", {240, 150, 30, 255}, true}});
  ASSERT_TRUE(m.Tap(m.Popup("SplashAdPopup/Panel/Close")));
  e2e::App::LoadingLevel();
  // Held as a Ref, because the last check asks for it after its scene has gone.
  engine::Ref<UILoading> loading;
  ASSERT_TRUE(
      m.run.FramesUntil([&] { return (loading = engine::FindObjectOfType<UILoading>()) != nullptr; }));
  // A few more frames let the loading screen start up and choose its duration before it is read.
  m.Frames(3);
  ASSERT_TRUE(loading);
  EXPECT_EQ(loading->Duration(), 5.0f) << "the long way, for the picture";
  auto* banner = UICrosspromotionRectBanner::Instance();
  ASSERT_NE(banner, nullptr);
  // The banner is now found in the loading scene, so it has moved there from the menu or been made
  // anew; its scene shows that it is not the menu's banner left over.
  EXPECT_EQ(banner->gameObject().GetScene()->Name(), "Loading");
  ASSERT_TRUE(banner->_group);
  EXPECT_TRUE(banner->_group->ActiveInHierarchy());
  // Waits for the level to be playing and not just loaded; the manager is still null in the first
  // of these frames, so the test checks it first.
  ASSERT_TRUE(m.run.FramesUntil([] {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Playing();
  }));
  EXPECT_FALSE(loading) << "the loading scene went with the activation";
}
