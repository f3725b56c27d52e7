#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/scene/Time.h"
#include "engine/tween/TweenColor.h"
#include "engine/ui/Slider.h"
#include "game/ui/level/HudTexts.h"
#include "game/ui/level/UIHUD.h"
#include "game/ui/level/UIHUDManager.h"
#include "game/ui/level/UIHUDPickItem.h"
#include "game/ui/level/UIHUDWeaponDisplay.h"
#include "game/ui/level/UIMercenary.h"
#include "game/ui/level/UIPowerupButton.h"
#include "game/ui/level/UIPowerupInfo.h"

using namespace engine;
using namespace hudtest;

namespace {

// A health with no rules of its own. Only TakeDamage raises the event; SetHealth and SetMaxHealth
// change the numbers silently.
class FakeHealth : public Behaviour, public Ferrox::Runtime::IHealth {
 public:
  HealthChanged& OnHealthChanged() override { return changed; }
  int GetHealth() const override { return health; }
  void SetHealth(int value) override { health = value; }
  int GetMaxHealth() const override { return maxHealth; }
  void SetMaxHealth(int value) override { maxHealth = value; }
  bool IsAlive() const override { return health > 0; }
  void TakeDamage(int damage) override {
    // Health is lowered before the event goes out, so a listener that reads GetHealth() sees the
    // same value it was passed. Nothing stops at 0, so a test picks damage that lands where it
    // wants.
    health -= damage;
    changed.Invoke(this, health);
  }
  void TakeDamage(int damage, Transform*) override { TakeDamage(damage); }
  int health = 100, maxHealth = 100;
  // Public so that a test can count the subscribers.
  HealthChanged changed;
};

// A magazine that only stores its bullets and clips. It never reloads, ignores new maximums and
// has no change event, so a display can follow it only by reading it again.
class FakeMagazine : public Behaviour, public Ferrox::Runtime::IWeaponReloading {
 public:
  bool IsReloading() const override { return false; }
  void BulletSubtraction() override { --bullets; }
  bool AddBullets(int) override { return false; }
  int AddClips(int) override { return 0; }
  void SetBulletCount(int v) override { bullets = v; }
  int GetBulletCount() const override { return bullets; }
  void SetClipCount(int v) override { clips = v; }
  int GetClipCount() const override { return clips; }
  void SetMaxBulletCount(int) override {}
  int GetMaxBulletCount() const override { return 30; }
  void SetMaxClipCount(int) override {}
  int GetMaxClipCount() const override { return 90; }
  bool ClipsIsEmpty() const override { return clips == 0; }
  bool BulletsIsEmpty() const override { return bullets == 0; }
  bool TryReload() override { return false; }
  int bullets = 30, clips = 90;
};

// Minutes are not carried into hours, so 3600 seconds read 60:00, and a negative time is shown as
// zero. For 75 seconds, 75 / 60 gives 01 and the remainder 15.
TEST(HudTexts, TimeAndSensitivityFormats) {
  struct Case {
    int seconds;
    const char* text;
  } times[] = {{0, "00:00"}, {75, "01:15"}, {600, "10:00"}, {3599, "59:59"}, {3600, "60:00"}, {-3, "00:00"}};
  for (auto c : times) EXPECT_EQ(UIHUD::FormatTime(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(HudTexts::SensitivityText(2), "x2.00");
  EXPECT_EQ(HudTexts::SensitivityText(1.5f), "x1.50");
}

class HudPartsTest : public HudTest {
 protected:
  // The text goes straight under the canvas, not under the widget, so hiding the widget does not
  // hide it as well.
  Text* NewText(const char* name) {
    auto* rt = Rect(name, nullptr, {100, 30});
    return rt->gameObject().AddComponent<Text>();
  }
};

TEST_F(HudPartsTest, HudDrawsThePlayersHealthAndTheHeadshotBannerRestartsOnEachHeadshot) {
  auto* health = player->AddComponent<FakeHealth>();
  auto* go = Rect("HUD", nullptr, {10, 10});
  auto* banner = Rect("Banner", nullptr, {10, 10});
  banner->gameObject().SetActive(false);
  Text* value = NewText("Health");
  auto* sliderRt = Rect("Slider", nullptr, {100, 10});
  auto* slider = sliderRt->gameObject().AddComponent<Slider>();
  // UIHUD is added while its object is inactive, so its references are all set before activation
  // lets it look for the player's health and draw it.
  go->gameObject().SetActive(false);
  auto* hud = go->gameObject().AddComponent<UIHUD>();
  hud->_headshotObject = &banner->gameObject();
  hud->_healthValue = value;
  hud->_healthSlider = slider;
  go->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(value->GetText(), "100");
  health->TakeDamage(25);
  // No frame has run since the hit, so the text and the slider must be updated by the health
  // event. The slider shows 75 / 100.
  EXPECT_EQ(value->GetText(), "75");
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-5f);

  hud->OnHeadshot();
  EXPECT_TRUE(banner->gameObject().ActiveSelf());
  Frames(60);
  hud->OnHeadshot();  // one second later
  // The first headshot is now 140 frames back, about 2.33 s, and the second 80. The banner is down
  // by 95 frames after the second, so without a restart it would be long gone here.
  Frames(80);         // 1.33 s after the second
  EXPECT_TRUE(banner->gameObject().ActiveSelf());
  Frames(15);
  EXPECT_FALSE(banner->gameObject().ActiveSelf());

  // No level controller and no kill or timer texts: the events are skipped safely.
  hud->OnEnemyDie(3, 12);
  // With no timer text assigned this has nothing to write to and must simply return.
  hud->OnTimeCount(75);
  // Deactivating must drop the subscription. The health goes from 75 to 70 next, yet the text
  // keeps its old value.
  go->gameObject().SetActive(false);
  health->TakeDamage(5);
  EXPECT_EQ(value->GetText(), "75") << "an inactive HUD hears nothing";
}

TEST_F(HudPartsTest, PortraitBindsAHealthOnceShowsDeathAndPlaysTheHitOnSurvivedHits) {
  auto* squad = GameObject::Create("Squad");
  auto* health = squad->AddComponent<FakeHealth>();
  auto* go = Rect("Portrait", nullptr, {10, 10});
  auto* avatar = Rect("Avatar", nullptr, {10, 10});
  avatar->gameObject().AddComponent<Image>();
  auto* anim = avatar->gameObject().AddComponent<TweenColor>();
  anim->duration = 1;
  // The tween starts switched off, so only a hit can set it playing.
  anim->SetEnabled(false);
  auto* dead = Rect("Dead", nullptr, {10, 10});
  auto* bar = Rect("Bar", nullptr, {10, 10})->gameObject().AddComponent<Image>();
  auto* portrait = go->gameObject().AddComponent<UIMercenary>();
  portrait->_avatar = &avatar->gameObject();
  portrait->_avatarDeath = &dead->gameObject();
  portrait->_healthSlider = bar;
  portrait->_damageAnim = anim;
  Frames(1);
  EXPECT_FALSE(avatar->gameObject().ActiveSelf()) << "hidden until a squad member spawns";
  EXPECT_FALSE(dead->gameObject().ActiveSelf());

  portrait->SetHealth(health);
  // Binding again must not add a second listener, or each hit would be handled twice.
  portrait->SetHealth(health);
  EXPECT_EQ(health->changed.Count(), 1) << "the same health is subscribed once";
  EXPECT_TRUE(avatar->gameObject().ActiveSelf());
  health->TakeDamage(40);
  // 40 damage leaves 60 of 100, and the bar is filled by that share.
  EXPECT_NEAR(bar->FillAmount(), 0.6f, 1e-5f);
  EXPECT_TRUE(anim->IsPlaying()) << "a survived hit plays the hit";
  // 70 frames are about 1.17 s, enough for the one-second tween to finish, so the next check shows
  // whether the killing hit starts it again.
  Frames(70);
  EXPECT_FALSE(anim->IsPlaying());
  // Takes the remaining 60 to exactly 0. The portrait swaps to its death picture and hides the bar
  // in the event itself, with no frame between.
  health->TakeDamage(60);
  EXPECT_FALSE(anim->IsPlaying()) << "the killing hit leaves 0";
  EXPECT_TRUE(dead->gameObject().ActiveSelf());
  EXPECT_FALSE(avatar->gameObject().ActiveSelf());
  EXPECT_FALSE(bar->gameObject().ActiveSelf());

  // The portrait is still bound to this health when it is destroyed. Binding the next one must
  // work all the same and undo the death picture.
  Destroy(squad);  // the next squad member comes with a new health
  Frames(1);
  auto* next = GameObject::Create("Squad2")->AddComponent<FakeHealth>();
  portrait->SetHealth(next);
  EXPECT_TRUE(avatar->gameObject().ActiveSelf());
}

TEST_F(HudPartsTest, WeaponCounterFollowsTheMagazineAndHidesWhenTheWeaponGoes) {
  auto* go = Rect("Weapon", nullptr, {10, 10});
  Text* clip = NewText("Clip");
  auto* display = go->gameObject().AddComponent<UIHUDWeaponDisplay>();
  display->_clipText = clip;
  auto* gun = GameObject::Create("Gun");
  auto* mag = gun->AddComponent<FakeMagazine>();
  display->Set(nullptr, mag, true);
  // The bullets sit inside the colour and size tags, and the clip total follows plainly after the
  // slash.
  EXPECT_EQ(clip->GetText(), "<color=#FFCA3C><size=24>30</size></color>/90");
  mag->BulletSubtraction();
  Frames(1);
  EXPECT_EQ(clip->GetText(), "<color=#FFCA3C><size=24>29</size></color>/90") << "redrawn every frame";
  // The magazine is a component of the gun and goes with it, so the display has to notice the loss
  // before it reads the counts again.
  Destroy(gun);
  Frames(2);
  EXPECT_FALSE(clip->gameObject().ActiveSelf()) << "a destroyed weapon hides the counter";
}

TEST_F(HudPartsTest, PickupPromptShowsItsKindAndAmountFliesOffAndFreezesInAPause) {
  auto* slot = Rect("Slot", nullptr, {10, 10});
  auto* target = Rect("Target", nullptr, {10, 10});
  // Moves the target off the slot, so a prompt in flight has a distance to cover that can be
  // measured.
  target->SetAnchoredPosition({300, 200});
  auto* prompt = Rect("Prompt", nullptr, {100, 40});
  prompt->gameObject().AddComponent<CanvasGroup>();
  Text* amount = NewText("Amount");
  amount->transform().SetParent(&prompt->transform(), false);
  auto* ammoIcon = Rect("AmmoIcon", &prompt->transform(), {10, 10});
  auto* coinIcon = Rect("CoinIcon", &prompt->transform(), {10, 10});
  auto* item = prompt->gameObject().AddComponent<UIHUDPickItem>();
  // Pairs each kind with its icon. A prompt shows the icon of its own kind and hides the others.
  item->_images = {{PickItemType::Ammo, &ammoIcon->gameObject()},
                   {PickItemType::SoftCurrency, &coinIcon->gameObject()}};
  item->_txtAmount = amount;
  // With a pop of 0.1 s, this hold of 1 s and the 0.5 s flight, a prompt lives for 1.6 s, or 96
  // frames.
  item->_interval = 1;
  item->_moveTime = 0.5f;
  item->_moveTo = &target->transform();
  // Switched off once it is set up, the prompt serves as the template that the manager clones for
  // each pick-up.
  prompt->gameObject().SetActive(false);
  auto* manager = slot->gameObject().AddComponent<UIHUDManager>();
  manager->_pickableSlot = &slot->transform();
  manager->_pickablePrefab = &prompt->gameObject();
  Frames(1);

  EXPECT_EQ(item->AmountText(0), "prop_full") << "a full weapon: the localised full text";
  EXPECT_EQ(item->AmountText(30), "+30");
  // An amount of 0 means that nothing more fitted, so the prompt shows the full text rather than
  // +0. No table is loaded, so the key itself appears.
  manager->Pickup(PickItemType::Ammo, 0);
  manager->Pickup(PickItemType::SoftCurrency, 25);
  ASSERT_EQ(slot->transform().ChildCount(), 2) << "one prompt per pick-up";
  Transform* first = slot->transform().GetChild(0);
  Transform* second = slot->transform().GetChild(1);
  EXPECT_EQ(driver.TextOf("Canvas/Slot/Prompt(Clone)"), "prop_full");
  EXPECT_TRUE(first->Find("AmmoIcon")->gameObject().ActiveSelf());
  EXPECT_FALSE(first->Find("CoinIcon")->gameObject().ActiveSelf());
  EXPECT_FALSE(second->Find("AmmoIcon")->gameObject().ActiveSelf());
  // No frame has run since Pickup, so the clone must already stand at double size before the pop
  // shrinks it.
  EXPECT_NEAR(first->LocalScale().x, 2, 1e-4f) << "pops in from double size";

  Time::SetTimeScale(0);
  // 200 frames are more than twice the 96 a prompt lives, so both would be gone if they aged in
  // real time.
  Frames(200);
  Time::SetTimeScale(1);
  EXPECT_EQ(slot->transform().ChildCount(), 2) << "frozen while paused";
  // These 81 frames are 6 of pop, 60 of hold and 15 of the 30 in flight.
  Frames(60 + 6 + 15);  // the pop, the hold and half the flight
  ASSERT_EQ(slot->transform().ChildCount(), 2);
  // The template has not moved, so its distance to the target serves as the distance at the start
  // of the flight.
  EXPECT_LT(Vector3::Distance(first->Position(), target->transform().Position()),
            Vector3::Distance(prompt->transform().Position(), target->transform().Position()));
  // 101 frames in all, about 1.68 s, are just past the 1.6 s life.
  Frames(20);
  EXPECT_EQ(slot->transform().ChildCount(), 0) << "gone after 0.1 s + interval + flight";
}

}  // namespace

namespace {

using OVFramework::Framework::Powerup::PowerupData;
using OVFramework::Framework::Powerup::UIPowerupButton;

// The button listens to the amount of its PowerupData: with units left it shows the count, and at
// 0 it shows the plus instead. The redraw comes inside SetAmount, as no frame runs between a
// change and its check.
TEST_F(HudPartsTest, PowerupButtonSwapsCountAndPlusAndADisabledOneIgnoresPresses) {
  PowerupData medkit;
  medkit.SetAmount(1);
  auto* go = Rect("Medkit", nullptr, {88, 88});
  Text* count = NewText("Count");
  auto* plus = Rect("Plus", nullptr, {10, 10});
  auto* button = go->gameObject().AddComponent<UIPowerupButton>();
  button->_powerupCount = count;
  button->_plusObject = &plus->gameObject();
  button->_powerupData = &medkit;
  Frames(1);
  EXPECT_EQ(count->GetText(), "1");
  EXPECT_TRUE(count->gameObject().ActiveSelf());
  EXPECT_FALSE(plus->gameObject().ActiveSelf());
  medkit.SetAmount(0);  // used
  EXPECT_FALSE(count->gameObject().ActiveSelf());
  EXPECT_TRUE(plus->gameObject().ActiveSelf());
  // With an amount of 0 a press would offer to buy, so this covers the path where there is no
  // popup to open.
  button->OnPressed();  // nothing left and no buy popup: nothing happens
  medkit.SetAmount(1);  // a video's unit
  EXPECT_TRUE(count->gameObject().ActiveSelf());
  EXPECT_FALSE(plus->gameObject().ActiveSelf());
  button->SetDisabled(true);
  // One unit is in stock, so an enabled button would have something to spend. The count staying at
  // 1 shows that the press stopped early.
  button->OnPressed();
  EXPECT_EQ(medkit.Amount(), 1) << "a disabled button ignores presses";
  // The medkit is a local that outlives the button, so the button has to unsubscribe as it is
  // destroyed. Otherwise the SetAmount below would call into a dead object.
  Destroy(&go->gameObject());
  Frames(1);
  medkit.SetAmount(0);  // the button is gone: no redraw of a destroyed text
}

}  // namespace

namespace {

// Without an application there is no ad manager: the free button stays hidden and its tap is ignored.
struct Stack : PowerupData {
  // Leaves room for the larger counts the test sets, up to 6.
  Stack() { _maxAmount = 99; }
};

TEST_F(HudPartsTest, PowerupInfoShowsThePowerupAndFollowsItsCountOnlyWhileUp) {
  Stack medkit;
  medkit.SetAmount(2);
  auto* go = Rect("Info", nullptr, {290, 420});
  // The panel starts hidden, so Set can be tried before the panel has ever been enabled.
  go->gameObject().SetActive(false);
  Text* count = NewText("Count");
  Text* desc = NewText("Desc");
  auto* free = Rect("Free", nullptr, {260, 64});
  auto* info = go->gameObject().AddComponent<UIPowerupInfo>();
  info->_txtCount = count;
  info->_countString = "left: {0}";  // no table loaded: the key is its own text
  info->_txtDescription = desc;
  info->_freeObj = &free->gameObject();
  // A null power-up is dropped without touching the panel, so Data() stays empty.
  info->Set(nullptr);
  EXPECT_EQ(info->Data(), nullptr) << "none is ignored";
  info->Set(&medkit);
  // Set draws even while the panel is hidden, but it does not subscribe. Listening starts when the
  // panel is enabled and ends when it is disabled, so enabling must also redraw to catch up on
  // changes made in between.
  EXPECT_EQ(count->GetText(), "left: 2");
  EXPECT_EQ(desc->GetText(), medkit.Description());
  medkit.SetAmount(3);
  EXPECT_EQ(count->GetText(), "left: 2") << "set while hidden: drawn once, not followed";
  go->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(count->GetText(), "left: 3") << "redrawn when shown";
  medkit.SetAmount(6);  // bought while up
  EXPECT_EQ(count->GetText(), "left: 6");
  EXPECT_FALSE(free->gameObject().ActiveSelf()) << "no video to offer";
  // With no video to offer, the tap must neither give a unit nor leave a request pending.
  info->OnFreeClicked();
  EXPECT_EQ(medkit.Amount(), 6);
  EXPECT_FALSE(info->VideoPending());
  // Hiding ends the subscription, so the count stays at 6 although the amount drops to 1.
  go->gameObject().SetActive(false);
  medkit.SetAmount(1);
  EXPECT_EQ(count->GetText(), "left: 6") << "hidden: no longer followed";
  Destroy(&go->gameObject());
  Frames(1);
  medkit.SetAmount(0);  // the panel is gone: nothing redraws a destroyed text
}

}  // namespace
