// Items keep their amounts in range and report real changes; the inventory finds, grants and saves them.
#include "ModelTestSupport.h"
#include "game/core/SaveNumber.h"
#include "game/core/SaveString.h"

namespace modeltest {
namespace {

TEST(Items, SetterClampsAndReportsOnlyRealChanges) {
  ModelWorld run;
  auto* coins = run.User().SoftCurrencyData();
  auto* p9 = run.User().DefaultWeapon();  // maximum 1, owned at a new game
  // Sets the starting amount that the first case repeats.
  coins->SetAmount(10);
  // The rows run from top to bottom on shared items, so each starts from the amount the row above
  // left. The third row raises no event only because the second has already filled the coins to
  // their maximum; in another order the expected counts would be wrong.
  struct Case {
    Data::ItemData* item;
    int value;
    int expected;
    int events;
  } cases[] = {
      {coins, 10, 10, 0},                 // the same value
      {coins, 1000000000, 999999999, 1},  // clamped to the currency maximum
      {coins, 2000000000, 999999999, 0},  // clamps back to the current amount
      {coins, -5, 0, 1},
      {p9, 7, 1, 0},  // clamps to its maximum, which it holds
  };
  for (const auto& c : cases) {
    int events = 0, oldSeen = -1, newSeen = -1;
    auto sub = c.item->AmountChanged.Subscribe([&](int o, int n) {
      ++events;
      oldSeen = o;
      newSeen = n;
    });
    // Read before the change, so that it can be compared with the old value the event reports.
    int before = c.item->Amount();
    c.item->SetAmount(c.value);
    EXPECT_EQ(c.item->Amount(), c.expected) << c.value;
    EXPECT_EQ(events, c.events) << c.value;
    if (c.events) {
      EXPECT_EQ(oldSeen, before);
      EXPECT_EQ(newSeen, c.expected);
    }
  }
}

TEST(Items, CanAddReportsTheExcess) {
  ModelWorld run;
  auto* medkit = run.Load<Data::ItemData>("Powerups/Medkit");  // maximum 99
  medkit->SetAmount(97);
  int exceeded = -1;
  // 97 + 3 is 100, one above the maximum of 99, so the excess is 1. Adding 2 reaches 99 exactly,
  // which is allowed and sets the excess to 0.
  EXPECT_FALSE(medkit->CanAdd(3, exceeded));
  EXPECT_EQ(exceeded, 1);
  EXPECT_TRUE(medkit->CanAdd(2, exceeded));
  EXPECT_EQ(exceeded, 0);
  // No overflow near the top of the range.
  EXPECT_FALSE(medkit->CanAdd(2147483647, exceeded));
  EXPECT_GT(exceeded, 0);
}

TEST(Items, EqualityIsByUniqueId) {
  ModelWorld run;
  auto* a = run.Load<Data::ItemData>("Weapons/ARK7");
  auto* b = run.Load<Data::ItemData>("Weapons/P9");
  EXPECT_TRUE(a->Equals(a));
  EXPECT_FALSE(a->Equals(b));
  EXPECT_FALSE(a->Equals(nullptr));
}

TEST(Items, LoadStoresAsReadWithoutEventsAndSkipsMistypedValues) {
  ModelWorld run;
  auto* medkit = run.Load<Data::ItemData>("Powerups/Medkit");
  int events = 0;
  auto sub = medkit->AmountChanged.Subscribe([&](int, int) { ++events; });
  SaveObject entry;
  // Loading does not clamp: 500 is kept although it is above the maximum, and no event is raised.
  // The limit applies again at the next SetAmount.
  entry.Set("Amount", 500);  // above the maximum of 99
  entry.Set("Initialized", true);
  SaveDocument doc;
  medkit->Load(&entry, doc);
  EXPECT_EQ(medkit->Amount(), 500);
  EXPECT_EQ(events, 0);
  medkit->SetAmount(medkit->Amount() + 1);  // the next change clamps
  EXPECT_EQ(medkit->Amount(), 99);

  engine::LogCapture log;
  SaveObject bad;
  // Both values have the wrong kind. Each is skipped, so the amount stays 99 and the flag stays
  // true from the first load, and the log names the amount field.
  bad.Set("Amount", std::string_view("lots"));
  bad.Set("Initialized", 3);
  medkit->Load(&bad, doc);
  EXPECT_EQ(medkit->Amount(), 99);
  EXPECT_TRUE(medkit->IsInitialized());
  EXPECT_TRUE(log.Contains("Amount"));
  // A bare number stands where an object is expected, so there is nothing to read and the amount
  // stays.
  OVFramework::Core::SaveNumber notAnObject(4.0);
  medkit->Load(&notAnObject, doc);
  EXPECT_EQ(medkit->Amount(), 99);

  SaveObject huge;
  // A number too large for an int becomes the largest int instead of wrapping. It also stays above
  // the item's maximum, since loading does not clamp.
  huge.Set("Amount", 1e300);
  medkit->Load(&huge, doc);
  EXPECT_EQ(medkit->Amount(), 2147483647);
}

TEST(Inventory, FindsGrantsAndRelays) {
  // Started without a new game, so that the test can subscribe first and then watch Initial hand
  // out the starting items.
  ModelWorld run(false);
  auto* ark = run.Load<WeaponData>("Weapons/ARK7");
  EXPECT_EQ(run.Items().Find(ark->UniqueId()), ark);
  EXPECT_EQ(run.Items().Find("no-such-id"), nullptr);
  // The same id in upper case. It has to contain at least one lower-case letter, or the two
  // strings would be equal and the lookup would succeed.
  std::string upper = ark->UniqueId();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(run.Items().Find(upper), nullptr);  // ordinal

  std::vector<std::tuple<Data::ItemData*, int, int>> seen;
  auto sub = run.Items().ItemAmountChanged.Subscribe(
      [&](Data::ItemData* item, int o, int n) { seen.emplace_back(item, o, n); });
  EXPECT_FALSE(run.User().DefaultWeapon()->Owned());
  run.Items().Initial();
  EXPECT_TRUE(run.User().DefaultWeapon()->Owned());
  EXPECT_TRUE(run.User().DefaultWeapon()->IsInitialized());
  EXPECT_EQ(run.User().SoftCurrency(), 500);
  ASSERT_FALSE(seen.empty());
  // The inventory passes on the changes of its items together with the item, and the coins are the
  // first to change.
  EXPECT_EQ(std::get<0>(seen.front()), run.User().SoftCurrencyData());
  EXPECT_FALSE(ark->IsInitialized());  // no initial row
}

TEST(Inventory, SaveKeysEveryItemByIdAndLoadSkipsUnknownIds) {
  ModelWorld run;
  auto* ark = run.Load<WeaponData>("Weapons/ARK7");
  ark->SetAmount(1);
  SaveDocument doc;
  auto saved = run.Items().Save(doc);
  // A borrowed pointer into the saved tree, which has to stay alive while it is used.
  auto* items = static_cast<SaveObject*>(saved.get())->GetAs<SaveObject>("Items");
  ASSERT_NE(items, nullptr);
  // Items that are not owned are saved too, so the count equals the whole catalogue.
  EXPECT_EQ(items->Count(), run.Items().Items().size());
  ASSERT_NE(items->GetAs<SaveObject>(ark->UniqueId()), nullptr);

  // Built without a new game, so ARK7 can only become owned through the load. This world also
  // takes over the global application instance; from the first one, only the saved tree, its
  // document and an id are used below.
  ModelWorld other(false);
  auto* items2 = static_cast<SaveObject*>(saved.get())->GetAs<SaveObject>("Items");
  auto extra = std::make_unique<SaveObject>();
  extra->Set("Amount", 3);
  items2->Set("not-in-this-catalogue", std::move(extra));
  // This entry is wrong twice: its key is unknown and its value is text instead of an object.
  // Neither it nor the entry above may stop the known items from loading.
  items2->Set(ark->UniqueId() + "x", std::make_unique<OVFramework::Core::SaveString>("junk"));
  other.Items().Load(saved.get(), doc);
  EXPECT_TRUE(other.Load<WeaponData>("Weapons/ARK7")->Owned());

  // Wrong kinds leave everything as it was.
  SaveObject wrong;
  wrong.Set("Items", 5);
  other.Items().Load(&wrong, doc);
  other.Items().Load(nullptr, doc);
  EXPECT_TRUE(other.Load<WeaponData>("Weapons/ARK7")->Owned());
}

}  // namespace
}  // namespace modeltest
