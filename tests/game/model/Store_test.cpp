// Purchases: the checks in their order, charging, applying and the packs.
#include "ModelTestSupport.h"
#include "game/model/PowerupData.h"

namespace modeltest {
namespace {

using Store::BuyResult;
using Store::Currency;

// A buyable whose every answer the test sets.
class Priced : public Store::IBuyable {
 public:
  // No value means that the item is not sold in that currency, and a negative price is treated the
  // same way. Zero is a real price and means free.
  std::optional<int> soft, hard;
  // Zero by default, which delivers at once. A longer time turns the result into a pending
  // delivery.
  OVFramework::Core::TimeSpan delivery;
  bool canApply = true;
  // Adds up the quantities passed to BuyApply, so a test can tell a missing or doubled
  // application.
  int applied = 0;
  engine::Event<> changed;
  engine::Event<>& BuyApplyChanged() override { return changed; }
  std::optional<int> SoftCurrencyCost() const override { return soft; }
  std::optional<int> HardCurrencyCost() const override { return hard; }
  OVFramework::Core::TimeSpan DeliveryTime() const override { return delivery; }
  void BuyApply(int q) override { applied += q; }
  bool CanBuyApply(int) const override { return canApply; }
};

// The order is applicability with a positive quantity, then a price in the currency, then the
// balance. The first failure decides the result: an item that has no valid price and cannot be
// applied reports FailedCantBuyApply.
TEST(Store, ChecksInTheirFixedOrder) {
  ModelWorld run;
  auto& store = *run.app.store;
  // CanBuy charges nothing, so all cases share this balance. It lies between the prices 499 and
  // 500 to test the limit from both sides; 250 x 2 = 500 shows that the quantity counts too.
  run.User().SetSoftCurrency(499);
  struct Case {
    const char* what;
    std::optional<int> soft, hard;
    bool canApply;
    Currency currency;
    int quantity;
    BuyResult expected;
  } cases[] = {
      // Applicability comes first, whatever the price.
      {"cannot apply", -1, -1, false, Currency::Soft, 1, BuyResult::FailedCantBuyApply},
      {"quantity 0", 10, 10, true, Currency::Soft, 0, BuyResult::FailedCantBuyApply},
      {"quantity -3", 10, 10, true, Currency::Free, -3, BuyResult::FailedCantBuyApply},
      {"no soft price", std::nullopt, 0, true, Currency::Soft, 1, BuyResult::FailedCurrencyNotAvailable},
      {"soft -1", -1, 0, true, Currency::Soft, 1, BuyResult::FailedCurrencyNotAvailable},
      {"soft -7", -7, 0, true, Currency::Soft, 1, BuyResult::FailedCurrencyNotAvailable},
      {"soft 500 > 499", 500, -1, true, Currency::Soft, 1, BuyResult::FailedNotEnoughCurrency},
      {"soft 499", 499, -1, true, Currency::Soft, 1, BuyResult::Succeeded},
      {"soft 250 x 2", 250, -1, true, Currency::Soft, 2, BuyResult::FailedNotEnoughCurrency},
      // 2 x 2000000000 does not wrap to a small number.
      {"soft overflow", 2000000000, -1, true, Currency::Soft, 2, BuyResult::FailedNotEnoughCurrency},
      {"hard absent", 0, std::nullopt, true, Currency::Hard, 1, BuyResult::FailedCurrencyNotAvailable},
      {"hard -1", 0, -1, true, Currency::Hard, 1, BuyResult::FailedCurrencyNotAvailable},
      {"hard 1", 0, 1, true, Currency::Hard, 1, BuyResult::FailedNotEnoughCurrency},
      {"hard 0", 0, 0, true, Currency::Hard, 1, BuyResult::Succeeded},
      {"free", std::nullopt, std::nullopt, true, Currency::Free, 1, BuyResult::Succeeded},
  };
  for (const auto& c : cases) {
    Priced item;
    item.soft = c.soft;
    item.hard = c.hard;
    item.canApply = c.canApply;
    EXPECT_EQ(store.CanBuy(&item, c.currency, c.quantity), c.expected) << c.what;
  }
  // A null item is answered like one that cannot be applied, even for Free.
  EXPECT_EQ(store.CanBuy(nullptr, Currency::Free, 1), BuyResult::FailedCantBuyApply);
  Priced delayed;
  // The price is affordable, so the delivery time alone decides the result.
  delayed.soft = 1;
  delayed.delivery = OVFramework::Core::TimeSpan::FromSeconds(5);
  EXPECT_EQ(store.CanBuy(&delayed, Currency::Soft, 1), BuyResult::SucceededDeliveryPending);
}

TEST(Store, BuyChargesAppliesAnnouncesAndMarksDirty) {
  ModelWorld run;
  auto& store = *run.app.store;
  auto* ark = run.Load<WeaponData>("Weapons/ARK7");  // 2500
  // One coin less than the price of 2500.
  run.User().SetSoftCurrency(2499);
  std::vector<BuyResult> results;
  // Three listeners write to one list, so the order across different objects can be compared.
  std::vector<std::string> order;
  auto coins = run.User().OnSoftCurrencyChanged.Subscribe([&](int, int) { order.push_back("currency"); });
  auto amount = ark->AmountChanged.Subscribe([&](int, int) { order.push_back("amount"); });
  auto bought = store.OnItemBought.Subscribe([&](Store::IBuyable* b, int q, Currency c) {
    EXPECT_EQ(b, ark);
    EXPECT_EQ(q, 1);
    EXPECT_EQ(c, Currency::Soft);
    order.push_back("bought");
  });
  int saves = run.app.saveCount;
  store.Buy(ark, Currency::Soft, 1, [&](BuyResult r) { results.push_back(r); });
  EXPECT_EQ(results.back(), BuyResult::FailedNotEnoughCurrency);
  EXPECT_EQ(run.app.saveCount, saves);  // a refusal charges nothing and marks nothing
  EXPECT_TRUE(order.empty());

  run.User().SetSoftCurrency(2500);
  // Drops the entry that setting the balance just added, leaving those of the purchase.
  order.clear();
  store.Buy(ark, Currency::Soft, 1, [&](BuyResult r) { results.push_back(r); });
  EXPECT_EQ(results.back(), BuyResult::Succeeded);
  EXPECT_EQ(run.User().SoftCurrency(), 0);
  EXPECT_TRUE(ark->Owned());
  // The coins are taken first, then the item is granted, and the announcement comes last, so a
  // listener of OnItemBought sees the finished state.
  EXPECT_EQ(order, (std::vector<std::string>{"currency", "amount", "bought"}));
  EXPECT_GT(run.app.saveCount, saves);
  // Owned with a maximum of 1: no second copy.
  run.User().SetSoftCurrency(10000);
  EXPECT_EQ(store.CanBuy(ark, Currency::Soft, 1), BuyResult::FailedCantBuyApply);
}

// Buying with hard currency has no charging step: the purchase succeeds, logs a line and leaves
// the soft balance alone.
TEST(Store, HardCurrencyAtPriceZeroIsFreeWithALogLine) {
  ModelWorld run;
  Priced item;
  item.hard = 0;
  run.User().SetSoftCurrency(100);
  engine::LogCapture log;
  BuyResult result{};
  run.app.store->Buy(&item, Currency::Hard, 1, [&](BuyResult r) { result = r; });
  EXPECT_EQ(result, BuyResult::Succeeded);
  EXPECT_EQ(item.applied, 1);
  EXPECT_EQ(run.User().SoftCurrency(), 100);
  EXPECT_TRUE(log.Contains("Don't impl. buy method for Currency.Hard"));
}

// With partial apply a pack can be bought while at least one unit fits, and what exceeds the
// maximum is lost.
TEST(Store, PacksOpenRowsAndHonourPartialApply) {
  ModelWorld run;
  auto* pack = run.Load<Store::StoreItemPackData>("Store/MedkitPack");  // Medkit x 3, partial apply
  auto* medkit = run.Load<Powerup::PowerupData>("Powerups/Medkit");
  medkit->SetAmount(0);
  int changed = 0;
  auto sub = pack->BuyApplyChanged().Subscribe([&] { ++changed; });
  // Opening 3 packs of 3 gives 9 units but raises the change event once.
  pack->Open(3);
  EXPECT_EQ(medkit->Amount(), 9);
  EXPECT_EQ(changed, 1);

  medkit->SetAmount(98);  // maximum 99: three do not fit, one does
  EXPECT_TRUE(pack->CanBuyApply(1));
  run.User().SetSoftCurrency(10000);
  BuyResult result{};
  run.app.store->Buy(pack, Currency::Soft, 1, [&](BuyResult r) { result = r; });
  // One of the three units fits, 98 + 1 = 99, and the purchase still counts as a full success.
  EXPECT_EQ(result, BuyResult::Succeeded);
  EXPECT_EQ(medkit->Amount(), 99);
  EXPECT_FALSE(pack->CanBuyApply(1));  // full

  // Without partial apply every row must fit, and fit as often as it is bought.
  auto* grenadePack = run.Load<Store::StoreItemPackData>("Store/GrenadePack");
  // The lookup goes by type: it finds the powerup row and answers null for a type that the pack
  // does not contain.
  EXPECT_TRUE(grenadePack->GetFirstItemOfType<Powerup::PowerupData>());
  EXPECT_EQ(grenadePack->GetFirstItemOfType<Data::CurrencyItemData>(), nullptr);
}

}  // namespace
}  // namespace modeltest
