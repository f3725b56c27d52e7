// The video bonus and the weapon try come due on their ladders of level loads.
#include "ModelTestSupport.h"
#include "game/model/PowerupData.h"

namespace modeltest {
namespace {

using Store::Offer::Offers;

// Level loads until the offer becomes showable, for each of `rounds` rounds (shown after each).
template <class Offer, class Show>
std::vector<int> LoadsUntilShowable(Offer& offer, int rounds, Show show) {
  // Holds one entry per round. The callback in `show` has to reset the offer's wait, or the next
  // round would count 0 loads.
  std::vector<int> out;
  for (int r = 0; r < rounds; ++r) {
    int loads = 0;
    // The limit of 50 ends the loop for an offer that never becomes showable, so a broken ladder
    // fails the comparison with a 50 instead of hanging the test.
    while (!offer.CanShowOffer() && loads < 50) {
      ModelApp::LevelLoaded()();
      ++loads;
    }
    out.push_back(loads);
    show();
  }
  return out;
}

// The wait grows by one load per showing up to 3 and then stays there. With ads removed it grows
// by two, from 1 up to 7, so paying players see the offer less often.
TEST(Offers, VideoBonusLadders) {
  ModelWorld run;
  run.world.Frame();  // Start subscribes the offers
  auto& bonus = run.Manager<Offers>()->VideoBonus();
  run.app.currentLevel = 0;
  for (int i = 0; i < 5; ++i) ModelApp::LevelLoaded()();
  EXPECT_FALSE(bonus.CanShowOffer());  // not counted at the progress gate 0
  run.app.currentLevel = 1;
  EXPECT_EQ(LoadsUntilShowable(bonus, 5, [&] { bonus.ShowedGift(); }), (std::vector<int>{1, 2, 3, 3, 3}));

  ModelWorld paying;
  paying.world.Frame();
  paying.app.currentLevel = 1;
  paying.User().SetAdsFree(true);
  auto& bonus2 = paying.Manager<Offers>()->VideoBonus();
  EXPECT_EQ(LoadsUntilShowable(bonus2, 5, [&] { bonus2.ShowedGift(); }), (std::vector<int>{1, 3, 5, 7, 7}));
}

// Showable and gift ready are separate conditions: the ladder can be complete while GetGift still
// answers empty because no video is loaded.
TEST(Offers, VideoBonusGiftNeedsAReadyVideo) {
  ModelWorld run;
  run.world.Frame();
  FakeAds ads;
  ModelServices::SetAds(&ads);
  run.app.currentLevel = 2;
  auto& bonus = run.Manager<Offers>()->VideoBonus();
  ModelApp::LevelLoaded()();
  ASSERT_TRUE(bonus.CanShowOffer());
  EXPECT_FALSE(bonus.GetGift());
  ads.ready = true;
  auto gift = bonus.GetGift();
  ASSERT_TRUE(gift);
  EXPECT_NE(dynamic_cast<Powerup::PowerupData*>(gift->Item), nullptr);
  EXPECT_EQ(gift->Amount, 1);
  // Taken just before ShowedGift, so that a higher count afterwards can come from that call alone.
  int saves = run.app.saveCount;
  bonus.ShowedGift();
  EXPECT_FALSE(bonus.GetGift());
  EXPECT_GT(run.app.saveCount, saves);
}

// Each wait of this ladder is used for two showings before it grows, and unlike the video bonus it
// already counts loads at level 0.
TEST(Offers, WeaponTryLadderAndCandidates) {
  engine::Random::InitState(5);
  ModelWorld run;
  run.world.Frame();
  auto& offer = run.Manager<Offers>()->WeaponTry();
  run.app.currentLevel = 0;  // counted from the start level on
  EXPECT_EQ(LoadsUntilShowable(offer, 6, [&] { offer.Showed(); }), (std::vector<int>{1, 1, 2, 2, 3, 3}));

  WeaponData* last = nullptr;
  // Each call draws again, and a draw never repeats the weapon before it. The fixed seed keeps the
  // sequence the same on every run.
  for (int i = 0; i < 20; ++i) {
    WeaponData* w = offer.CurrentWeapon();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Owned());
    EXPECT_NE(w->Catagory(), WeaponCatagory::Pistol);
    EXPECT_NE(w, last);
    last = w;
  }
  // Every non-pistol owned: never showable, no weapon.
  for (auto* w : run.Items().AllWeapons())
    if (w->Catagory() != WeaponCatagory::Pistol) w->SetAmount(1);
  // Three loads equal the longest wait reached above, so the refusal that follows comes from the
  // missing candidates and not from an unfinished wait.
  ModelApp::LevelLoaded()();
  ModelApp::LevelLoaded()();
  ModelApp::LevelLoaded()();
  EXPECT_FALSE(offer.CanShowOffer());
  EXPECT_EQ(offer.CurrentWeapon(), nullptr);
}

TEST(Offers, DestroyedManagerStopsCounting) {
  ModelWorld run;
  run.world.Frame();
  run.app.currentLevel = 1;
  EXPECT_EQ(ModelApp::LevelLoaded().Count(), 2);
  // Destroying the manager has to remove both subscriptions. The load raised at the end would
  // otherwise call handlers of a destroyed object.
  run.world.DestroyImmediate(run.Manager<Offers>());
  EXPECT_EQ(ModelApp::LevelLoaded().Count(), 0);
  ModelApp::LevelLoaded()();
}

}  // namespace
}  // namespace modeltest
