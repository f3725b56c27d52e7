// The level's screens in the whole game, headless: the loading screen into Harbor's first level, the
// HUD, damage numbers and hit markers, pause, the end screen with its double reward, and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/FrameCapture.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestDriver.h"
#include "game/core/BigNumberFormatter.h"
#include "game/gameplay/ai/SoldierAgent.h"
#include "game/gameplay/ai/SoldierHitZone.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/HitInfo.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/player/PlayerHitMarker.h"
#include "game/gameplay/weapons/Crosshair.h"
#include "game/model/ProfileData.h"
#include "game/services/ServicePlatform.h"
#include "game/ui/level/HUDDamage.h"
#include "game/ui/level/HUDPlayerHitMaker.h"
#include "game/ui/level/Radar.h"
#include "game/ui/level/UIBuyPowerupPopup.h"
#include "game/ui/level/UIEndScreen.h"
#include "game/ui/level/UIHUD.h"
#include "game/ui/level/UILoading.h"
#include "game/ui/level/UIPowerupInfo.h"
#include "game/ui/level/UITouchControls.h"
#include "game/ui/menu/UIControl.h"
#include "game/ui/menu/UIScreen.h"
#include "tests/e2e/E2eApp.h"

namespace e2e {
namespace {

using OVFramework::Framework::Powerup::PowerupData;
using OVFramework::Framework::UI::HUDDamage;
using OVFramework::Framework::UI::HUDPlayerHitMaker;
using OVFramework::Framework::UI::Radar;

class LevelScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("VARDOSK_TITLE_ID");
    run = std::make_unique<GameRun>(install);
    ASSERT_GT(run->Start(), 0);
    driver = std::make_unique<engine::UiTestDriver>(*run->world);
  }
  void TearDown() override {
    driver.reset();
    run.reset();
    UITouchControls::SetTouchMode(false);
  }
  engine::World& World() { return *run->world; }
  bool InLevel() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Playing() && !World().Scenes().IsLoading();
  }
  // From the menus through the loading screen into a playing level.
  void EnterLevel() {
    App::LoadingLevel();
    ASSERT_TRUE(run->FramesUntil([] { return engine::FindObjectOfType<UILoading>() != nullptr; }));
    ASSERT_TRUE(run->FramesUntil([this] { return InLevel(); }));
  }
  engine::Transform* Enemy() {
    for (auto* a : engine::FindObjectsOfType<SoldierAI::SoldierAgent>())
      if (a->GetFaction() == SoldierAI::Faction::Enemy && !a->IsDead()) return &a->transform();
    return nullptr;
  }

  Installation install;
  std::unique_ptr<GameRun> run;
  std::unique_ptr<engine::UiTestDriver> driver;
};

TEST(LoadingBar, FillsTowardTheReportedProgressOverItsTimeThenJumpsToOne) {
  struct Case {
    float progress, t, d, bar;
  } cases[] = {{0.9f, 0, 2, 0},        {0.9f, 1, 2, 0.45f}, {0.9f, 2, 2, 0.9f}, {0.9f, 2.01f, 2, 1},
               {0.5f, 2.5f, 5, 0.25f}, {1, 5, 5, 1},        {0.3f, 0.1f, 0, 1}};
  for (auto c : cases)
    EXPECT_NEAR(UILoading::BarValue(c.progress, c.t, c.d), c.bar, 1e-5f) << c.t << "/" << c.d;
}

TEST_F(LevelScreensTest, LoadingScreenFollowsTheProgressAndActivatesTheHeldLevelWhenTheBarEnds) {
  App::LoadingLevel();
  engine::Ref<UILoading> loading;
  ASSERT_TRUE(run->FramesUntil([&] { return (loading = engine::FindObjectOfType<UILoading>()) != nullptr; }));
  World().Frame();  // its first frame chooses the long (an ad shows) or the short way
  float duration = loading->Duration();
  EXPECT_TRUE(duration == 2 || duration == 5) << duration;
  int frames = 0;
  float last = 0;
  while (loading && !loading->Started() && frames < 600) {
    World().Frame();
    ++frames;
    if (!loading || loading->Started()) break;  // activated: the loading scene goes with it
    float bar = loading->_loadingSlider->Value();
    EXPECT_GE(bar + 1e-5f, last) << "the bar never goes back";
    EXPECT_LE(bar, loading->Progress() + 1e-5f) << "nor passes the reported progress";
    last = bar;
    // The level has loaded but waits for the bar: it is not the active scene yet.
    EXPECT_EQ(GameManager::Instance(), nullptr);
  }
  EXPECT_GT(last, 0.5f) << "the bar followed the reported progress";
  EXPECT_NEAR(frames / 60.0f, duration, 0.05f) << "the bar takes its fixed time";
  ASSERT_TRUE(run->FramesUntil([this] { return InLevel(); }));
  EXPECT_EQ(engine::FindObjectOfType<UILoading>(), nullptr) << "the loading scene went with the activation";
}

TEST_F(LevelScreensTest, HudShowsTheLevelAndHitsShowNumbersAndMarkers) {
  UITouchControls::SetTouchMode(true);
  EnterLevel();
  World().RunFrames(5);
  GameManager* gm = GameManager::Instance();
  EXPECT_EQ(driver->TextOf("LevelUI/HUD/Top/Kills"), "0/" + std::to_string(gm->TotalEnemiesCount()));
  EXPECT_EQ(driver->TextOf("LevelUI/HUD/Top/Timer"), UIHUD::FormatTime(gm->TimeLeft()));
  EXPECT_TRUE(driver->IsVisible("LevelUI/Touch/Controls/Stick"));
  EXPECT_TRUE(driver->IsVisible("LevelUI/Radar"));

  // A hit on an enemy's head through its hit zone.
  ASSERT_TRUE(run->FramesUntil([this] { return Enemy() != nullptr; }));
  engine::Transform* enemy = Enemy();
  SoldierAI::SoldierHitZone* zone = nullptr;
  for (auto* z : enemy->gameObject().GetComponentsInChildren<SoldierAI::SoldierHitZone>())
    if (z->gameObject().Name() == "Head") zone = z;
  ASSERT_NE(zone, nullptr);
  // Face the enemy so its head is on screen.
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  engine::Vector3 to = enemy->Position() - player->transform().Position();
  to.y = 0;
  player->transform().SetRotation(engine::Quaternion::LookRotation(to));
  World().RunFrames(2);
  OVFramework::Framework::Runtime::HitInfo hit;
  hit.Damage = 20;
  hit.Multiply = 2;
  hit.HitTransfrom = &zone->transform();
  hit.HitPoint = zone->transform().Position();
  zone->ApplyDamage(hit);
  ASSERT_EQ(HUDDamage::Texts().size(), 1u);
  auto* number = HUDDamage::Texts().back().get();
  EXPECT_EQ(number->m_Text->GetText(), "40");
  engine::Vector3 v = HUDDamage::Instance()->Cam()->WorldToViewportPoint(hit.HitPoint);
  EXPECT_NEAR(number->Rect->AnchorMin().x, v.x, 1e-3f) << "at the head's projection";
  EXPECT_NEAR(number->Rect->AnchorMin().y, v.y, 1e-3f);
  float y0 = number->Ycountervail;
  World().RunFrames(10);
  EXPECT_GT(number->Ycountervail, y0) << "rises";
  EXPECT_LT(number->alpha, 1.0f) << "fades";

  // A hit from the player's left shows the marker turned to the left.
  auto* shooter = engine::GameObject::Create("Shooter");
  shooter->transform().SetPosition(player->transform().Position() - player->transform().Right() * 10);
  Ferrox::Runtime::PlayerHitMarker::CreateHitMarkerObject(&shooter->transform());
  ASSERT_EQ(HUDPlayerHitMaker::Hits().size(), 1u);
  float z = HUDPlayerHitMaker::Hits()[0].HitMakerObject->LocalEulerAngles().z;
  EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), 90, 1.0f);
}

TEST_F(LevelScreensTest, PauseFreezesTheCountdownAndTheSoldiersAndResumeContinuesThem) {
  EnterLevel();
  ASSERT_TRUE(run->FramesUntil([this] { return Enemy() != nullptr; }));
  World().RunFrames(120);
  GameManager* gm = GameManager::Instance();
  gm->Pause();
  World().Frame();
  ASSERT_TRUE(driver->IsVisible("LevelUI/Pause"));
  EXPECT_FALSE(driver->IsVisible("LevelUI/Touch/Controls")) << "the touch layout hides under the panel";
  int left = gm->TimeLeft();
  engine::Transform* enemy = Enemy();
  engine::Vector3 at = enemy->Position();
  World().RunFrames(180);
  EXPECT_EQ(gm->TimeLeft(), left);
  EXPECT_EQ(enemy->Position(), at);
  EXPECT_TRUE(driver->Click("LevelUI/Pause/Panel/Resume"));
  EXPECT_TRUE(gm->Playing());
  World().RunFrames(130);
  EXPECT_LT(gm->TimeLeft(), left);
  EXPECT_FALSE(driver->IsVisible("LevelUI/Pause"));
  // A second resume tap on the hidden panel does nothing; a pause of a paused level shows nothing new.
  driver->Click("LevelUI/Pause/Panel/Resume");
  EXPECT_TRUE(gm->Playing());
}

TEST_F(LevelScreensTest, WinningShowsTheEndScreenAndTheDoubleRewardPaysOnceOnTwoTaps) {
  EnterLevel();
  GameManager* gm = GameManager::Instance();
  int total = gm->TotalEnemiesCount();
  for (int i = 0; i < total; ++i) gm->OnEnemyDeath(nullptr, i == 0);
  ASSERT_TRUE(run->FramesUntil([this] { return driver->IsVisible("LevelUI/EndScreen/Panel"); }));
  EXPECT_TRUE(driver->IsVisible("LevelUI/EndScreen/Panel/Won"));
  EXPECT_FALSE(driver->IsVisible("LevelUI/EndScreen/Panel/Lost"));
  int reward = gm->Reward();
  EXPECT_GT(reward, 0);
  ASSERT_TRUE(run->FramesUntil([this] { return driver->IsVisible("LevelUI/EndScreen/Panel/Buttons"); }));
  EXPECT_EQ(driver->TextOf("LevelUI/EndScreen/Panel/Total/Value"),
            OVFramework::Utilities::BigNumberFormatter::Shared().Format(reward + gm->TalentReward()));
  EXPECT_TRUE(driver->IsVisible("LevelUI/EndScreen/Panel/Buttons/Continue"));
  int coins = App::User()->SoftCurrency();
  // The development ads: a video completes at once, inside the tap.
  OVFramework::Services::ServicePlatform::SetEditor(true);
  World().Frame();
  ASSERT_TRUE(driver->IsVisible("LevelUI/EndScreen/Panel/Double"));
  auto* screen = driver->Get<UIEndScreen>("LevelUI/EndScreen");
  EXPECT_TRUE(driver->Click("LevelUI/EndScreen/Panel/Double"));
  screen->OnDoubleClicked();  // a second tap, whatever the button shows
  driver->Click("LevelUI/EndScreen/Panel/Double");
  OVFramework::Services::ServicePlatform::SetEditor(false);
  World().RunFrames(60);
  EXPECT_EQ(App::User()->SoftCurrency(), coins + reward);
  EXPECT_TRUE(screen->DoubleRewarded());
  EXPECT_EQ(driver->TextOf("LevelUI/EndScreen/Panel/Total/Value"),
            OVFramework::Utilities::BigNumberFormatter::Shared().Format(2 * reward + gm->TalentReward()));
  EXPECT_FALSE(driver->IsVisible("LevelUI/EndScreen/Panel/Double"));

  // Two taps on Home run one chain, which ends in the menus.
  EXPECT_TRUE(driver->Click("LevelUI/EndScreen/Panel/Buttons/Home"));
  driver->Click("LevelUI/EndScreen/Panel/Buttons/Home");
  EXPECT_TRUE(screen->ChainRunning());
  ASSERT_TRUE(run->FramesUntil([this] { return run->InMenus(); }));
  World().RunFrames(10);
  auto* control = OVFramework::Framework::UI::UIControl::Instance();
  ASSERT_TRUE(control && control->CurrentScreen());
  EXPECT_EQ(control->CurrentScreen()->ScreenType(), OVFramework::Framework::UI::UIScreenType::Map);
  EXPECT_TRUE(HUDDamage::Texts().empty());
  EXPECT_TRUE(HUDPlayerHitMaker::Hits().empty());
  EXPECT_EQ(Radar::Instance(), nullptr);
}

TEST_F(LevelScreensTest, ALostLevelShowsTheFailureRowsWithoutATimeRewardAndRetriesFromTheEndScreen) {
  EnterLevel();
  World().RunFrames(90);
  GameManager* gm = GameManager::Instance();
  gm->GameOver();
  int left = gm->TimeLeft();
  ASSERT_TRUE(run->FramesUntil([this] { return driver->IsVisible("LevelUI/EndScreen/Panel/Buttons"); }));
  EXPECT_TRUE(driver->IsVisible("LevelUI/EndScreen/Panel/Lost"));
  EXPECT_FALSE(driver->IsVisible("LevelUI/EndScreen/Panel/Won"));
  EXPECT_EQ(driver->TextOf("LevelUI/EndScreen/Panel/TimeLeft/Count"), UIHUD::FormatTime(left));
  EXPECT_EQ(driver->TextOf("LevelUI/EndScreen/Panel/TimeLeft/Reward"), "0");
  // Nothing won: no Next (it would replay the level) and, with no reward, nothing to double.
  EXPECT_FALSE(driver->IsVisible("LevelUI/EndScreen/Panel/Buttons/Continue"));
  ASSERT_EQ(gm->Reward(), 0);
  OVFramework::Services::ServicePlatform::SetEditor(true);
  World().RunFrames(2);
  EXPECT_FALSE(driver->IsVisible("LevelUI/EndScreen/Panel/Double"));
  OVFramework::Services::ServicePlatform::SetEditor(false);
  EXPECT_TRUE(driver->Click("LevelUI/EndScreen/Panel/Buttons/Retry"));
  // The level loads again through the loading screen and plays from the start.
  ASSERT_TRUE(run->FramesUntil([] { return engine::FindObjectOfType<UILoading>() != nullptr; }));
  ASSERT_TRUE(run->FramesUntil([this] { return InLevel(); }));
  EXPECT_EQ(GameManager::Instance()->Killed(), 0);
  EXPECT_FALSE(driver->IsVisible("LevelUI/EndScreen"));
}

// The player killed in the fight: the failure rows, then the end screen's Map button leads to the
// campaign map.
TEST_F(LevelScreensTest, ADeathLeadsThroughTheEndScreenBackToTheMap) {
  EnterLevel();
  World().RunFrames(30);
  auto* health =
      engine::GameObject::FindWithTag("Player")->GetComponentInChildren<Ferrox::Runtime::IHealth>();
  ASSERT_NE(health, nullptr);
  health->TakeDamage(health->GetMaxHealth() * 2);
  ASSERT_TRUE(run->FramesUntil([this] { return driver->IsVisible("LevelUI/EndScreen/Panel/Buttons"); }));
  EXPECT_EQ(GameManager::Instance()->GetGameSubState(), GameSubState::GAMEOVER);
  EXPECT_TRUE(driver->IsVisible("LevelUI/EndScreen/Panel/Lost"));
  EXPECT_FALSE(driver->IsVisible("LevelUI/EndScreen/Panel/Won"));
  EXPECT_TRUE(driver->Click("LevelUI/EndScreen/Panel/Buttons/Home"));
  ASSERT_TRUE(run->FramesUntil([this] { return run->InMenus(); }));
  World().RunFrames(10);
  auto* control = OVFramework::Framework::UI::UIControl::Instance();
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->CurrentScreen(), nullptr);
  EXPECT_EQ(control->CurrentScreen()->ScreenType(), OVFramework::Framework::UI::UIScreenType::Map);
}

TEST_F(LevelScreensTest, LeavingMidLevelReturnsToTheMapWithNothingLeftInTheLists) {
  EnterLevel();
  ASSERT_TRUE(run->FramesUntil([this] { return Enemy() != nullptr; }));
  World().RunFrames(30);
  HUDDamage::Show(12, Enemy(), Enemy()->Position(), 1.0f);
  Ferrox::Runtime::PlayerHitMarker::CreateHitMarkerObject(Enemy());
  EXPECT_FALSE(HUDDamage::Texts().empty());
  GameManager::Instance()->Pause();
  World().Frame();
  EXPECT_TRUE(driver->Click("LevelUI/Pause/Panel/MainMenu"));
  ASSERT_TRUE(run->FramesUntil([this] { return run->InMenus(); }));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(HUDDamage::Texts().empty());
  EXPECT_TRUE(HUDPlayerHitMaker::Hits().empty());
  EXPECT_EQ(HUDDamage::Instance(), nullptr);
  EXPECT_EQ(Radar::Instance(), nullptr);
  // The gameplay's hooks still called after the level went do nothing.
  HUDDamage::Show(5, nullptr, {}, 1.0f);
  Ferrox::Runtime::PlayerHitMarker::CreateHitMarkerObject(nullptr);
  World().RunFrames(5);
}

// A powerup button with nothing left opens the buy popup: short of coins, the notice and the popup
// stays; the pack bought, its units arrive and as many icons fly to the button, 0.1 s apart; a
// video gives one unit and one icon.
TEST_F(LevelScreensTest, PowerupButtonWithNoneLeftSellsThePackAndFliesItsIcons) {
  using OVFramework::Framework::Powerup::UIBuyPowerupPopup;
  EnterLevel();
  World().RunFrames(3);
  const std::string button = "LevelUI/Touch/Powerups/Powerup1", popup = "LevelUI/BuyPowerup";
  auto* medkit = engine::Resources::Load<PowerupData>("Powerups/Medkit");
  ASSERT_NE(medkit, nullptr);
  medkit->SetAmount(0);
  World().Frame();
  EXPECT_TRUE(driver->IsVisible(button + "/Badge/Plus"));
  EXPECT_TRUE(driver->Click(button));
  World().RunFrames(20);
  ASSERT_TRUE(driver->IsVisible(popup + "/Panel"));
  EXPECT_TRUE(GameManager::Instance()->Playing()) << "the level runs on under the popup";
  auto crosshairs = engine::FindObjectsOfType<Ferrox::UI::Crosshair>(true);
  ASSERT_FALSE(crosshairs.empty());
  for (auto* c : crosshairs) EXPECT_FALSE(c->CanShow()) << "no crosshair over the popup";
  EXPECT_EQ(driver->TextOf(popup + "/Panel/Name"), medkit->Title());
  int price = medkit->StoreData()->SoftCurrencyCost().value();
  EXPECT_EQ(driver->TextOf(popup + "/Panel/Pack/Buy/Price"), std::to_string(price));

  App::User()->SetSoftCurrency(price - 1);
  EXPECT_TRUE(driver->Click(popup + "/Panel/Pack/Buy"));
  World().RunFrames(20);
  EXPECT_TRUE(driver->IsVisible("LevelUI/NotEnough/Panel"));
  EXPECT_TRUE(driver->IsVisible(popup + "/Panel")) << "a failed purchase leaves the popup open";
  EXPECT_EQ(medkit->Amount(), 0);
  EXPECT_TRUE(driver->Click("LevelUI/NotEnough/Panel/Close"));
  World().RunFrames(20);

  App::User()->SetSoftCurrency(price);
  auto* buy = driver->Get<UIBuyPowerupPopup>(popup);
  ASSERT_NE(buy, nullptr);
  engine::Vector3 from = driver->Find(popup + "/Panel/Icon")->transform().Position();
  EXPECT_TRUE(driver->Click(popup + "/Panel/Pack/Buy"));
  EXPECT_EQ(medkit->Amount(), medkit->Count());
  EXPECT_EQ(App::User()->SoftCurrency(), 0);
  EXPECT_EQ(buy->IconsInFlight(), medkit->Count());
  ASSERT_GE(buy->Flying().size(), 2u);
  // The later icons wait their turn where the popup's icon is.
  EXPECT_LT((buy->Flying().back()->transform().Position() - from).Magnitude(), 1.0f);
  EXPECT_FALSE(driver->IsVisible("LevelUI/Thanks")) << "the flight is the thanks";
  World().RunFrames(35);  // 0.58 s: the first icon has landed, the later ones are on their way
  EXPECT_LT(buy->IconsInFlight(), medkit->Count());
  EXPECT_GT(buy->IconsInFlight(), 0);
  World().RunFrames(30);
  EXPECT_EQ(buy->IconsInFlight(), 0);
  EXPECT_FALSE(driver->IsVisible(popup));
  for (auto* c : crosshairs) EXPECT_TRUE(c->CanShow()) << "the crosshair is back";
  EXPECT_EQ(driver->TextOf(button + "/Badge/Count"), std::to_string(medkit->Count()));

  // A video: one unit, one icon.
  medkit->SetAmount(0);
  OVFramework::Services::ServicePlatform::SetEditor(true);
  World().Frame();
  EXPECT_TRUE(driver->Click(button));
  World().RunFrames(20);
  ASSERT_TRUE(driver->IsVisible(popup + "/Panel/Video"));
  EXPECT_TRUE(driver->Click(popup + "/Panel/Video"));
  EXPECT_EQ(medkit->Amount(), 1);
  EXPECT_EQ(buy->IconsInFlight(), 1);
  OVFramework::Services::ServicePlatform::SetEditor(false);
  World().RunFrames(40);
  EXPECT_EQ(buy->IconsInFlight(), 0);
}

// In a window the touch layout shows from the start, as on a phone, and a finger works it at once
// beside the keyboard; the keyboard hints (the powerups' keys, the cursor key) go once a finger plays.
TEST_F(LevelScreensTest, TouchLayoutShowsInAWindowAndAFingerWorksItAtOnce) {
  engine::InputSystem input(World());
  engine::HeadlessBackend screen;
  ASSERT_TRUE(screen.Open({}));
  EnterLevel();
  World().RunFrames(3);
  using CPIM = engine::CrossPlatformInputManager;
  const std::string T = "LevelUI/Touch/Controls/";
  EXPECT_TRUE(driver->IsVisible(T + "Stick"));
  EXPECT_TRUE(driver->IsVisible(T + "Fire"));
  EXPECT_TRUE(driver->IsVisible("LevelUI/Touch/Powerups/Powerup1/Key"));
  EXPECT_EQ(driver->TextOf("LevelUI/Touch/Powerups/Powerup1/Key"), "H");
  EXPECT_TRUE(driver->IsVisible(T + "CursorHint"));
  EXPECT_EQ(driver->TextOf(T + "CursorHint"), "Tab · mouse on the controls");
  EXPECT_EQ(CPIM::ActiveMethod(), engine::ActiveInputMethod::Combined);
  EXPECT_EQ(screen.CursorLock(), engine::CursorLockMode::Locked) << "the mouse looks";
  EXPECT_NE(driver->TextOf("LevelUI/ControlsHint/Text").find("Tab"), std::string::npos);

  // The first finger drives the stick at once.
  using Ty = engine::InputEvent::Type;
  engine::Vector2 stick = driver->ScreenCenter(T + "Stick");
  engine::Input::Inject(engine::InputEvent::Touch(Ty::TouchBegan, 7, stick));
  World().RunFrames(2);
  engine::Input::Inject(engine::InputEvent::Touch(Ty::TouchMoved, 7, stick + engine::Vector2{80, 0}));
  World().RunFrames(2);
  EXPECT_GT(CPIM::GetAxis("Horizontal"), 0.5f);
  engine::Input::Inject(engine::InputEvent::Touch(Ty::TouchEnded, 7, stick + engine::Vector2{80, 0}));
  World().RunFrames(2);
  EXPECT_EQ(CPIM::GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(UITouchControls::TouchMode());
  EXPECT_FALSE(driver->IsVisible("LevelUI/Touch/Powerups/Powerup1/Key"));
  EXPECT_FALSE(driver->IsVisible(T + "CursorHint"));
  EXPECT_NE(driver->TextOf("LevelUI/ControlsHint/Text").find("Left stick"), std::string::npos);
  // Under the pause panel neither shows.
  GameManager::Instance()->Pause();
  World().Frame();
  EXPECT_FALSE(driver->IsVisible("LevelUI/Touch/Controls"));
  EXPECT_FALSE(driver->IsVisible("LevelUI/Touch/Powerups"));
  GameManager::Instance()->Resume();
  World().Frame();
}

// The cursor key frees the mouse to work the on-screen controls like a finger: no look and no fire
// from the mouse itself meanwhile, the look pad turns the view, the stick moves, the fire button
// fires. Pressed again, the cursor is captured for mouse look; leaving the level gives the mouse back.
TEST_F(LevelScreensTest, CursorKeyLetsTheMouseWorkTheControlsAndCapturesItAgain) {
  engine::InputSystem input(World());
  engine::HeadlessBackend screen;
  ASSERT_TRUE(screen.Open({}));
  EnterLevel();
  World().RunFrames(3);
  using CPIM = engine::CrossPlatformInputManager;
  using engine::InputEvent;
  using engine::Vector2;
  const std::string T = "LevelUI/Touch/Controls/";
  auto* controls = engine::FindObjectOfType<UITouchControls>();
  ASSERT_NE(controls, nullptr);
  engine::Transform& player = engine::GameObject::FindWithTag("Player")->transform();
  auto yaw = [&] { return player.EulerAngles().y; };
  auto turned = [](float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
  };
  auto settle = [&] { World().RunFrames(90); };  // the look is smoothed
  auto key = [&](engine::KeyCode k) {
    engine::Input::Inject(InputEvent::Key(k, true));
    World().Frame();
    engine::Input::Inject(InputEvent::Key(k, false));
    World().Frame();
  };
  Vector2 at{900, 420};
  auto mouse = [&](Vector2 to, Vector2 delta) {
    engine::Input::Inject(InputEvent::MouseMove(to, delta));
    World().Frame();
    at = to;
  };
  // A spot with no control on it (left of the look pad, above the stick).
  const Vector2 empty{250, 430};

  // Captured: the mouse looks and its button fires.
  ASSERT_EQ(screen.CursorLock(), engine::CursorLockMode::Locked);
  settle();
  float before = yaw();
  for (int i = 0; i < 5; ++i) mouse(at, {40, 0});
  settle();
  EXPECT_GT(turned(yaw(), before), 1.0f) << "mouse look";
  engine::Input::Inject(InputEvent::MouseButton(0, true, at));
  World().RunFrames(2);
  EXPECT_TRUE(CPIM::GetButton("Fire")) << "the mouse button fires";
  engine::Input::Inject(InputEvent::MouseButton(0, false, at));
  World().RunFrames(2);

  key(engine::KeyCode::Tab);
  World().Frame();
  EXPECT_TRUE(controls->CursorFree());
  EXPECT_EQ(screen.CursorLock(), engine::CursorLockMode::None);
  EXPECT_EQ(driver->TextOf(T + "CursorHint"), "Tab · mouse look");
  settle();
  before = yaw();
  for (int i = 0; i < 5; ++i) mouse(at + Vector2{40.0f * static_cast<float>(i + 1), 0}, {40, 0});
  settle();
  EXPECT_LT(turned(yaw(), before), 0.01f) << "moving the free cursor turns nothing";
  mouse(empty, {0, 0});
  engine::Input::Inject(InputEvent::MouseButton(0, true, empty));
  World().RunFrames(2);
  EXPECT_FALSE(CPIM::GetButton("Fire")) << "a click off the controls fires nothing";
  engine::Input::Inject(InputEvent::MouseButton(0, false, empty));
  World().RunFrames(2);

  // The fire button, the stick and the look pad, each pressed and dragged with the mouse.
  Vector2 fire = driver->ScreenCenter(T + "Fire");
  mouse(fire, {0, 0});
  engine::Input::Inject(InputEvent::MouseButton(0, true, fire));
  World().RunFrames(2);
  EXPECT_TRUE(CPIM::GetButton("Fire")) << "the fire button, clicked";
  engine::Input::Inject(InputEvent::MouseButton(0, false, fire));
  World().RunFrames(2);
  EXPECT_FALSE(CPIM::GetButton("Fire"));

  Vector2 stick = driver->ScreenCenter(T + "Stick");
  mouse(stick, {0, 0});
  engine::Input::Inject(InputEvent::MouseButton(0, true, stick));
  World().Frame();
  mouse(stick + Vector2{0, 80}, {0, 80});
  World().Frame();
  EXPECT_GT(CPIM::GetAxis("Vertical"), 0.5f) << "the stick, dragged";
  engine::Input::Inject(InputEvent::MouseButton(0, false, at));
  World().RunFrames(2);
  EXPECT_EQ(CPIM::GetAxis("Vertical"), 0.0f);

  settle();
  before = yaw();
  Vector2 pad{900, 400};
  mouse(pad, {0, 0});
  engine::Input::Inject(InputEvent::MouseButton(0, true, pad));
  World().Frame();
  for (int i = 1; i <= 6; ++i) mouse(pad + Vector2{30.0f * static_cast<float>(i), 0}, {30, 0});
  engine::Input::Inject(InputEvent::MouseButton(0, false, at));
  settle();
  EXPECT_GT(turned(yaw(), before), 1.0f) << "the look pad, dragged";

  // Captured again: the mouse looks once more.
  key(engine::KeyCode::Tab);
  World().Frame();
  EXPECT_FALSE(controls->CursorFree());
  EXPECT_EQ(screen.CursorLock(), engine::CursorLockMode::Locked);
  EXPECT_EQ(driver->TextOf(T + "CursorHint"), "Tab · mouse on the controls");
  before = yaw();
  for (int i = 0; i < 5; ++i) mouse(at, {40, 0});
  settle();
  EXPECT_GT(turned(yaw(), before), 1.0f);

  // Freed and left: the menus get an ordinary mouse.
  key(engine::KeyCode::Tab);
  ASSERT_TRUE(engine::Input::MousePointerOnly());
  GameManager::Instance()->LoadHomeScreen();
  ASSERT_TRUE(run->FramesUntil([this] { return run->InMenus(); }));
  EXPECT_FALSE(engine::Input::MousePointerOnly());
  CPIM::UnRegisterVirtualButton("Fire");
}

// Each touch button holds the input name the player and the weapons read, for as long as the finger
// stays on it.
TEST_F(LevelScreensTest, TouchButtonsHoldTheNamesTheGameReads) {
  UITouchControls::SetTouchMode(true);
  EnterLevel();
  World().RunFrames(3);
  using CPIM = engine::CrossPlatformInputManager;
  const std::string T = "LevelUI/Touch/Controls/";
  struct Case {
    std::string button, name;
  } cases[] = {{"Fire", "Fire"},
               {"FireLeft", "Fire"},
               {"Sight", "Sight"},
               {"Jump", "Jump"},
               {"Crouch", "Crouch"},
               {"Reload", "Reload"},
               {"CancelSight", "Cancel Sight"},
               {"SwitchWeapon", "Switch Weapon"}};
  int finger = 3;
  for (const auto& c : cases) {
    ASSERT_TRUE(driver->IsVisible(T + c.button)) << c.button;
    engine::Vector2 at = driver->ScreenCenter(T + c.button);
    driver->Events().InjectPointerDown(finger, at);
    World().RunFrames(2);
    EXPECT_TRUE(CPIM::GetButton(c.name)) << c.button << " holds " << c.name;
    driver->Events().InjectPointerUp(finger, at);
    World().RunFrames(2);
    EXPECT_FALSE(CPIM::GetButton(c.name)) << c.button << " lets " << c.name << " go";
    ++finger;
  }
  // Switch Weapon on release opens the weapon choice; closed, the pause button pauses.
  EXPECT_TRUE(driver->IsVisible("LevelUI/WeaponSwitch/Panel"));
  EXPECT_TRUE(driver->Click("LevelUI/WeaponSwitch/Panel/Close"));
  World().RunFrames(20);
  EXPECT_TRUE(driver->Click(T + "Pause"));
  World().RunFrames(3);
  EXPECT_FALSE(GameManager::Instance()->Playing()) << "the pause button paused the level";
  GameManager::Instance()->Resume();  // the time scale is process-wide
  World().Frame();
  // So are the virtual buttons, with edges stamped by this world's frame count.
  for (const auto& c : cases) CPIM::UnRegisterVirtualButton(c.name);
  CPIM::UnRegisterVirtualButton("Pause");
}

// Every control of the touch layout and the HUD's panels at the shapes of real screens: inside the
// screen with a margin, no two overlapping, touch targets of at least 80 reference pixels, and the
// action buttons within a thumb's reach of where each thumb rests (the stick, the fire button).
TEST_F(LevelScreensTest, TouchLayoutFitsPhoneShapesWithoutOverlapsAndWithinThumbReach) {
  UITouchControls::SetTouchMode(true);
  EnterLevel();
  const std::string T = "LevelUI/Touch/Controls/", P = "LevelUI/Touch/Powerups/", H = "LevelUI/HUD/";
  const std::vector<std::string> buttons = {
      T + "Stick",        T + "FireLeft",    T + "Fire",     T + "Jump",    T + "Sight",
      T + "SwitchWeapon", T + "CancelSight", T + "Crouch",   T + "Reload",  T + "Pause",
      T + "AutoShot",     P + "Powerup1",    P + "Powerup2", P + "Powerup3"};
  std::vector<std::string> all = buttons;
  for (const char* panel : {"Top", "Health", "Squad", "Weapon"}) all.push_back(H + panel);
  all.push_back("LevelUI/Radar");
  all.push_back("LevelUI/ControlsHint");
  const std::vector<std::string> leftThumb = {T + "FireLeft"};
  const std::vector<std::string> rightThumb = {T + "Jump",        T + "Sight",  T + "SwitchWeapon",
                                               T + "CancelSight", T + "Crouch", T + "Reload"};
  struct Box {
    float x0, y0, x1, y1;
  };
  engine::HeadlessBackend screen;
  for (auto [width, height] :
       {std::pair{1280, 720}, {1920, 1080}, {2340, 1080}, {2400, 1080}, {2560, 1080}}) {
    const int w = width, h = height;  // lambdas below capture these (not structured bindings)
    engine::WindowOptions size;
    size.width = w;
    size.height = h;
    screen.Open(size);
    World().RunFrames(2);
    float unit = static_cast<float>(h) / 720.0f;  // reference pixels to screen pixels
    std::map<std::string, Box> boxes;
    for (const auto& path : all) {
      auto* rt = driver->Get<engine::RectTransform>(path);
      ASSERT_NE(rt, nullptr) << path;
      ASSERT_TRUE(driver->IsVisible(path)) << path;
      auto c = rt->GetWorldCorners();
      Box b{c[0].x, c[0].y, c[2].x, c[2].y};
      boxes[path] = b;
      float margin = 16 * unit - 0.5f;
      EXPECT_TRUE(b.x0 >= margin && b.y0 >= margin && b.x1 <= w - margin && b.y1 <= h - margin)
          << path << " leaves the screen at " << w << "x" << h;
    }
    for (const auto& path : buttons) {
      const Box& b = boxes[path];
      EXPECT_GE(std::min(b.x1 - b.x0, b.y1 - b.y0), 80 * unit - 0.5f) << path << " is too small at " << w;
    }
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        const Box &a = boxes[all[i]], &b = boxes[all[j]];
        bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
        EXPECT_TRUE(apart) << all[i] << " overlaps " << all[j] << " at " << w << "x" << h;
      }
    auto centre = [&](const std::string& p) {
      const Box& b = boxes[p];
      return engine::Vector2{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    };
    auto reach = [&](const std::string& rest, const std::vector<std::string>& list) {
      for (const auto& p : list)
        EXPECT_LE((centre(p) - centre(rest)).Magnitude(), 330 * unit) << p << " out of reach at " << w;
    };
    reach(T + "Stick", leftThumb);
    reach(T + "Fire", rightThumb);
  }
}

// The powerups popup from the pause panel: a card per powerup with its count, its pack for coins
// (short of coins: the notice, nothing bought) and a free pack for a video, thanked once it is paid.
TEST_F(LevelScreensTest, PowerupsPopupSellsThePackForCoinsAndGivesTheFreePackForAVideo) {
  EnterLevel();
  GameManager* gm = GameManager::Instance();
  gm->Pause();
  World().Frame();
  ASSERT_TRUE(driver->Click("LevelUI/Pause/Panel/Powerups"));
  World().RunFrames(20);
  const std::string card = "LevelUI/PowerupsPopup/Panel/Cards/Medkit";
  ASSERT_TRUE(driver->IsVisible(card));
  auto* info = driver->Get<UIPowerupInfo>(card);
  ASSERT_NE(info, nullptr);
  PowerupData* medkit = info->Data();
  ASSERT_NE(medkit, nullptr);
  int units = medkit->Amount();
  EXPECT_EQ(driver->TextOf(card + "/Count"), "You have " + std::to_string(units));
  EXPECT_EQ(driver->TextOf(card + "/Desc"), medkit->Description());
  EXPECT_EQ(driver->TextOf(card + "/Pack/Amount"), "x" + std::to_string(medkit->Count()));
  int price = medkit->StoreData()->SoftCurrencyCost().value();
  EXPECT_EQ(driver->TextOf(card + "/Pack/Buy/Price"), std::to_string(price));

  // Too few coins: the notice, and nothing changes hands.
  App::User()->SetSoftCurrency(price - 1);
  EXPECT_TRUE(driver->Click(card + "/Pack/Buy"));
  World().RunFrames(20);
  EXPECT_TRUE(driver->IsVisible("LevelUI/NotEnough/Panel"));
  EXPECT_EQ(medkit->Amount(), units);
  EXPECT_EQ(App::User()->SoftCurrency(), price - 1);
  EXPECT_TRUE(driver->Click("LevelUI/NotEnough/Panel/Close"));
  World().RunFrames(20);
  EXPECT_FALSE(driver->IsVisible("LevelUI/NotEnough"));

  // Enough: the pack's units, the count redrawn at once, and the thanks.
  App::User()->SetSoftCurrency(price);
  EXPECT_TRUE(driver->Click(card + "/Pack/Buy"));
  World().RunFrames(20);
  EXPECT_EQ(medkit->Amount(), units + medkit->Count());
  EXPECT_EQ(App::User()->SoftCurrency(), 0);
  EXPECT_EQ(driver->TextOf(card + "/Count"), "You have " + std::to_string(units + medkit->Count()));
  EXPECT_TRUE(driver->IsVisible("LevelUI/Thanks/Panel"));
  EXPECT_TRUE(driver->Click("LevelUI/Thanks/Panel/Ok"));
  World().RunFrames(20);

  // The development ads complete a video inside the tap: the free pack, once, and its thanks.
  OVFramework::Services::ServicePlatform::SetEditor(true);
  World().Frame();
  ASSERT_TRUE(driver->IsVisible(card + "/Free"));
  int before = medkit->Amount();
  EXPECT_TRUE(driver->Click(card + "/Free"));
  World().RunFrames(20);
  EXPECT_EQ(medkit->Amount(), before + 1);
  EXPECT_TRUE(driver->IsVisible("LevelUI/Thanks/Panel/Others"));
  EXPECT_TRUE(driver->Click("LevelUI/Thanks/Panel/Ok"));
  World().RunFrames(20);

  // A powerup without a free pack: the video plays, nothing is granted and nothing is thanked for.
  PowerupData plain;
  info->Set(&plain);
  World().Frame();
  EXPECT_TRUE(driver->Click(card + "/Free"));
  World().RunFrames(20);
  EXPECT_EQ(plain.Amount(), 0);
  EXPECT_FALSE(driver->IsVisible("LevelUI/Thanks"));
  info->Set(medkit);
  OVFramework::Services::ServicePlatform::SetEditor(false);

  // The popup closes back onto the pause panel; the level is still paused.
  EXPECT_TRUE(driver->Click("LevelUI/PowerupsPopup/Panel/Close"));
  World().RunFrames(20);
  EXPECT_FALSE(driver->IsVisible("LevelUI/PowerupsPopup"));
  EXPECT_TRUE(driver->IsVisible("LevelUI/Pause/Panel"));
  EXPECT_FALSE(gm->Playing());
  // Resumed with the popup up (the pause key): the popup goes with the panel.
  ASSERT_TRUE(driver->Click("LevelUI/Pause/Panel/Powerups"));
  World().RunFrames(20);
  ASSERT_TRUE(driver->IsVisible("LevelUI/PowerupsPopup/Panel"));
  gm->Resume();
  World().Frame();
  EXPECT_TRUE(gm->Playing());
  EXPECT_FALSE(driver->IsVisible("LevelUI/PowerupsPopup"));
  EXPECT_FALSE(driver->IsVisible("LevelUI/Pause"));
}

// Offscreen pictures of the HUD over the arena and of the end screen, checked where the layout puts
// things (1280 × 720, the layout's reference size).
TEST_F(LevelScreensTest, HudAndEndScreenDrawWhereTheLayoutPutsThem) {
  std::string why;
  if (!engine::OffscreenRenderingAvailable(&why)) GTEST_SKIP() << why;
  UITouchControls::SetTouchMode(true);
  EnterLevel();
  World().RunFrames(10);
  engine::CapturedFrame hud;
  ASSERT_TRUE(engine::CaptureFrame(World(), hud, &why)) << why;
  ASSERT_EQ(hud.width, 1280);
  // Set to a folder to keep the pictures (for a look, or the README).
  const char* keep = std::getenv("VARDOSK_TEST_PICTURES");
  if (keep) hud.WritePng(std::filesystem::path(keep) / "hud.png");
  auto green = [](engine::Color32 c) { return c.g > c.r + 40 && c.g > c.b + 20; };
  auto bright = [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  auto dark = [](engine::Color32 c) { return c.r < 60 && c.g < 70 && c.b < 90; };
  EXPECT_GT(hud.Fraction(170, 224, 300, 232, green), 0.6f) << "the full health bar";
  EXPECT_GT(hud.Fraction(440, 16, 840, 24, dark), 0.8f) << "the kill and time panel";
  EXPECT_GT(hud.Count(480, 24, 620, 66, bright), 40) << "the kill count's text";
  EXPECT_GT(hud.Fraction(60, 60, 80, 80, dark), 0.8f) << "the radar's disc";
  EXPECT_GT(hud.Count(90, 430, 290, 630, bright), 500) << "the stick";

  GameManager* gm = GameManager::Instance();
  for (int i = 0; i < gm->TotalEnemiesCount(); ++i) gm->OnEnemyDeath(nullptr, false);
  ASSERT_TRUE(run->FramesUntil([this] { return driver->IsVisible("LevelUI/EndScreen/Panel/Buttons"); }));
  World().RunFrames(2);  // the buttons' labels localise as they start
  engine::CapturedFrame end;
  ASSERT_TRUE(engine::CaptureFrame(World(), end, &why)) << why;
  if (keep) end.WritePng(std::filesystem::path(keep) / "end_screen.png");
  auto gold = [](engine::Color32 c) { return c.r > 200 && c.g > 150 && c.b < 120; };
  EXPECT_GT(end.Count(340, 40, 940, 120, gold), 200) << "the won title";
  EXPECT_GT(end.Fraction(150, 130, 1130, 140, dark), 0.8f) << "the panel over the arena";
  EXPECT_EQ(end.Count(340, 40, 940, 120, green), 0) << "no HUD bar through the panel";
  EXPECT_GT(end.Count(150, 560, 1130, 680, bright), 300) << "the buttons' labels";
}

}  // namespace
}  // namespace e2e
