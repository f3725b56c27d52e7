// The player profile, the online identity, the device region and the flags.
#include "ModelTestSupport.h"
#include "engine/base/Random.h"
#include "game/core/SaveString.h"
#include "game/core/SaveUtils.h"
#include "game/model/Flags.h"
#include "game/model/Region.h"

namespace modeltest {
namespace {

// Setters refuse a null or unowned item silently: the old selection stays and no event is raised.
// Getters put the default in place of a missing selection.
TEST(Profile, SelectionFallsBackToTheDefaultAndNeedsOwnership) {
  ModelWorld run;
  auto& user = run.User();
  auto* p9 = user.DefaultWeapon();
  auto* ark = run.Load<WeaponData>("Weapons/ARK7");
  EXPECT_EQ(user.SelectedWeapon(), p9);
  std::vector<std::pair<WeaponData*, WeaponData*>> seen;
  auto sub =
      user.OnSelectedWeaponChanged.Subscribe([&](WeaponData* o, WeaponData* n) { seen.emplace_back(o, n); });
  user.SetSelectedWeapon(ark);  // not owned
  user.SetSelectedWeapon(nullptr);
  EXPECT_TRUE(seen.empty());
  user.SetSelectedWeapon(p9);
  ASSERT_EQ(seen.size(), 1u);
  // The old value is null although SelectedWeapon returned p9 before. The event reports the stored
  // selection, and the fallback to the default exists in the getter alone.
  EXPECT_EQ(seen[0].first, nullptr);
  EXPECT_EQ(seen[0].second, p9);
  ark->SetAmount(1);
  user.SetSelectedWeapon(ark);
  EXPECT_EQ(user.SelectedWeapon(), ark);

  auto* hale = run.Load<TeamData>("Team/Hale");
  // The team follows the same rule as the weapon: without ownership the call changes nothing and
  // the default member is still returned.
  user.SetSelectedTeam(hale);
  EXPECT_EQ(user.SelectedTeam(), user.DefaultTeamMember());
  hale->SetAmount(1);
  user.SetSelectedTeam(hale);
  EXPECT_EQ(user.SelectedTeam(), hale);
}

// Rewards are added to the balance and the sum is capped at 999999999. 100 + 250 gives 350, and
// 350 + 2147483647 would pass the int range, so the sum must not be formed in a plain int before
// the cap.
TEST(Profile, CurrencyRewardsAndMarkers) {
  ModelWorld run;
  auto& user = run.User();
  std::vector<std::pair<int, int>> seen;
  auto sub = user.OnSoftCurrencyChanged.Subscribe([&](int o, int n) { seen.emplace_back(o, n); });
  user.SetSoftCurrency(100);
  user.ApplyReward(250);
  EXPECT_EQ(user.Currency(), 350);
  user.ApplyReward(2147483647);  // no overflow
  EXPECT_EQ(user.SoftCurrency(), 999999999);
  // One event for the set and one for each of the two rewards, the capped one included.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(user.HardCurrency(), 0);
  EXPECT_FALSE(user.AdsFree());
  // Clearing a marker that was never set must leave it cleared, not create it as set.
  user.SetAdsFree(false);
  EXPECT_FALSE(user.AdsFree());
  user.SetAdsFree(true);
  EXPECT_TRUE(user.AdsFree());
  EXPECT_FALSE(user.AllWeaponUnlocked());
}

// A profile without saved data makes up its identity: "Player" plus a number of five or six
// digits, the country of the device and an avatar index within the array.
TEST(Profile, NewIdentityHasARandomNameAndTheDeviceCountry) {
  engine::Random::InitState(12345);
  ModelWorld run;
  auto* profile = run.User().Profile();
  ASSERT_NE(profile, nullptr);
  const std::string& name = profile->DisplayName();
  // rfind with position 0 is a prefix test: it can match at the start of the name and nowhere
  // else.
  ASSERT_EQ(name.rfind("Player", 0), 0u) << name;
  // Skips the six characters of "Player". stoi throws when no digits follow, which also fails the
  // test.
  int number = std::stoi(name.substr(6));
  EXPECT_GE(number, 10000);
  EXPECT_LT(number, 1000000);
  EXPECT_EQ(profile->CountryCode(), "US");
  EXPECT_GE(profile->AvatarIndex(), 0);
  EXPECT_LT(profile->AvatarIndex(), static_cast<int>(run.User().Avatars().size()));
  EXPECT_EQ(Region::Id(), "US");
  EXPECT_EQ(Region::TimeZone(), "UTC");
  EXPECT_EQ(Region::Local(), "en");
}

// An index below 0 or past the end is answered with the first avatar, so a stale index from a save
// cannot read outside the array. With no avatars at all the picture is null and the random index
// is 0.
TEST(Profile, AvatarsOutsideTheArrayGiveTheFirst) {
  ModelWorld run;
  auto& avatars = run.User().Avatars();
  ASSERT_GE(avatars.size(), 2u);
  EXPECT_EQ(run.User().GetAvatar(-1), avatars[0]);
  EXPECT_EQ(run.User().GetAvatar(99), avatars[0]);
  EXPECT_EQ(run.User().GetAvatar(1), avatars[1]);
  ProfileData empty;
  EXPECT_EQ(empty.GetAvatar(0), nullptr);
  EXPECT_EQ(empty.GetRandomAvatar(), 0);
}

// Older saves keep the two counters directly under the user object. Load moves them into the
// statistics, where all 12 kills are pending because none of them has been submitted yet.
TEST(Profile, LegacyCountersAndMissingIdentity) {
  ModelWorld run(false);
  SaveObject root;
  root.Set("EnemyKilled", 12);
  root.Set("HeadshotCount", 3);
  // An id that matches no weapon is dropped on load, and the getter then falls back to the
  // default.
  root.Set("SelectedWeapon", std::string_view("no-such-weapon"));
  SaveDocument doc;
  run.User().Load(&root, doc);
  EXPECT_EQ(run.User().EnemyKilled(), 12);
  EXPECT_EQ(run.User().StatisticKills()->PendingAmount(), 12);  // a summing statistic
  EXPECT_EQ(run.User().HeadshotCount(), 3);
  EXPECT_EQ(run.User().SelectedWeapon(), run.User().DefaultWeapon());
  // The document has no identity and no creation date, so Load has to supply both.
  ASSERT_NE(run.User().Profile(), nullptr);
  EXPECT_EQ(run.User().Profile()->DisplayName().rfind("Player", 0), 0u);
  EXPECT_NE(run.User().CreationDateTime().Ticks(), 0);
}

// Load fills the existing identity object instead of replacing it. Code that holds the pointer or
// listens to its events would otherwise be left with a dead object after a load.
TEST(Profile, LoadKeepsTheIdentityObjectAndItsListeners) {
  ModelWorld run;
  PlayerProfile* before = run.User().Profile();
  int avatarEvents = 0;
  auto sub = before->OnAvatarChanged.Subscribe([&] { ++avatarEvents; });
  SaveObject root;
  auto identity = std::make_unique<SaveObject>();
  identity->Set("Id", std::string_view("ABC"));
  identity->Set("DisplayName", std::string_view("Nadia"));
  identity->Set("Avatar", 2);
  root.Set("PlayerProfile", std::move(identity));
  SaveDocument doc;
  run.User().Load(&root, doc);
  EXPECT_EQ(run.User().Profile(), before);
  EXPECT_EQ(before->DisplayName(), "Nadia");
  EXPECT_EQ(before->AvatarIndex(), 2);
  EXPECT_EQ(avatarEvents, 0);  // a load raises nothing
  // Proves that the subscription made before the load still works, so the count of 0 above is not
  // the result of a lost listener.
  before->SetAvatarIndex(3);
  EXPECT_EQ(avatarEvents, 1);
}

// UpdateAvatar and UpdateName send the value first and take it over locally when the backend
// accepts it. A refused name leaves "Local" in place, hands the error to the callback and logs it.
TEST(Profile, BackendUpdatesOfAvatarAndName) {
  ModelWorld run;
  auto* profile = run.User().Profile();
  profile->SetAvatarIndex(1);
  profile->SetDisplayName("Local");
  std::vector<std::string> results;
  profile->UpdateAvatar(3, [&](bool ok, const std::string&) { results.push_back(ok ? "ok" : "fail"); });
  EXPECT_EQ(run.playFab.avatarUploads, std::vector<std::string>{"3"});
  EXPECT_EQ(profile->AvatarIndex(), 3);
  run.playFab.fail = true;
  engine::LogCapture log;
  profile->UpdateName("Remote", [&](bool ok, const std::string& e) { results.push_back(ok ? "ok" : e); });
  EXPECT_EQ(profile->DisplayName(), "Local");
  EXPECT_EQ(results, (std::vector<std::string>{"ok", "InternalServerError"}));
  EXPECT_TRUE(log.Contains("InternalServerError"));
  run.playFab.fail = false;

  // The backend's values are taken where usable; the local ones are uploaded where not.
  struct Case {
    // The backend's answer, followed by the avatar and name expected afterwards and the number of
    // uploads it must cause. An avatar that is not a plain int keeps the local 3 and uploads it: a
    // link, a number too large for an int, or digits after a space. An empty name is replaced by
    // an upload of the local one, while a missing name key causes no upload.
    std::map<std::string, std::string> values;
    int avatar;
    std::string name;
    size_t avatarUploads, nameUploads;
  } cases[] = {
      {{{"AvatarUrl", "2"}, {"DisplayName", "Ivo"}, {"CountryCode", "DE"}}, 2, "Ivo", 0, 0},
      {{{"AvatarUrl", "http://x/3.png"}, {"DisplayName", ""}}, 3, "Local", 1, 1},
      {{{"AvatarUrl", "99999999999999999999"}}, 3, "Local", 1, 0},
      {{{"AvatarUrl", " 4"}}, 3, "Local", 1, 0},
  };
  for (auto& c : cases) {
    // Every case starts from the same local values. The upload lists are cleared after the
    // setters, so the counts belong to Update alone.
    profile->SetAvatarIndex(3);
    profile->SetDisplayName("Local");
    run.playFab.avatarUploads.clear();
    run.playFab.nameUploads.clear();
    int updated = 0;
    auto sub = profile->OnUserInfoUpdated.Subscribe([&] { ++updated; });
    profile->Update(&c.values);
    EXPECT_EQ(profile->AvatarIndex(), c.avatar);
    EXPECT_EQ(profile->DisplayName(), c.name);
    EXPECT_EQ(run.playFab.avatarUploads.size(), c.avatarUploads);
    EXPECT_EQ(run.playFab.nameUploads.size(), c.nameUploads);
    // Listeners hear of the update once per call, however many values were taken or uploaded.
    EXPECT_EQ(updated, 1);
  }
  // The first case alone carries a country. The later ones lack the key and must leave DE as it
  // is.
  EXPECT_EQ(profile->CountryCode(), "DE");
  // A missing answer is passed as null and has to be tolerated.
  profile->Update(nullptr);
}

// The code becomes part of a resource path, so anything but two letters is refused before a path
// is built. This keeps a code from the backend from reaching other assets.
TEST(Flags, OnlyTwoLetterCodesBecomeAPath) {
  ModelWorld run;
  EXPECT_EQ(Flags::Get(""), nullptr);
  auto* us = Flags::Get("US");
  ASSERT_NE(us, nullptr);
  EXPECT_EQ(Flags::Get("US"), us);
  engine::LogCapture log;
  // Length alone is not enough: "U/", ".." and "1A" have two characters but are not two letters.
  // The last entry looks like two letters on screen but is three bytes long.
  for (const char* bad : {"../Items/Coins", "U", "USA", "U/", "..", "1A", "\xC3\xA9x"})
    EXPECT_EQ(Flags::Get(bad), nullptr) << bad;
  EXPECT_EQ(log.Lines().size(), 0u);  // refused before any lookup
  EXPECT_EQ(Flags::Get("ZZ"), nullptr);
  // Counted after the first miss. The second request must add no line, which shows that a failed
  // lookup is cached as well as a found picture.
  int misses = log.Count("flags/ZZ");
  EXPECT_EQ(Flags::Get("ZZ"), nullptr);
  EXPECT_EQ(log.Count("flags/ZZ"), misses);  // remembered
}

TEST(Flags, APictureBelongsToTheWorldThatAskedForIt) {
  // Worlds made one after another often reuse the same address: a picture kept from the first
  // would point into freed memory.
  for (int i = 0; i < 3; ++i) {
    auto run = std::make_unique<ModelWorld>();
    auto* us = Flags::Get("US");
    ASSERT_NE(us, nullptr);
    // The picture must be the one the current world's resources hand out, not one remembered from
    // the world of the previous pass.
    EXPECT_EQ(us, engine::Resources::Load<engine::Sprite>("flags/US")) << i;
    EXPECT_NE(us->AssetPath().find("flags/US"), std::string::npos);  // the sanitizer build reads it
  }
}

}  // namespace
}  // namespace modeltest
