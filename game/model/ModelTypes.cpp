/*
 * Ties the model's concrete classes to the text names under which the engine can create them. It
 * is one flat list of registrations that keeps no state of its own. A new asset or component type
 * needs a line here before it can be loaded by name.
 */
#include "game/model/ModelTypes.h"

#include "engine/scene/TypeRegistration.h"
#include "game/model/CurrencyItemData.h"
#include "game/model/DailyBonus.h"
#include "game/model/Inventory.h"
#include "game/model/ModData.h"
#include "game/model/NoAdsItemData.h"
#include "game/model/Offers.h"
#include "game/model/PowerupData.h"
#include "game/model/RegionData.h"
#include "game/model/StatisticManager.h"
#include "game/model/Store.h"
#include "game/model/StoreItemPackData.h"
#include "game/model/TalenetManager.h"
#include "game/model/TalentKinds.h"
#include "game/model/TeamData.h"
#include "game/model/Weapon.h"
#include "game/model/WeaponData.h"
#include "game/model/WeaponID.h"
#include "game/model/WeaponIdentifier.h"

namespace OVFramework::Framework {

void RegisterModelTypes() {
  using engine::RegisterType;
  // The string is the lookup key, written by hand and without the namespace. Renaming a C++ class
  // leaves loading intact as long as its string stays, while changing a string breaks data that
  // uses the old one. ItemData itself can be registered because its virtual hooks have bodies.
  RegisterType<Data::ItemData>("ItemData");
  RegisterType<Data::CurrencyItemData>("CurrencyItemData");
  // NoAdsItemData adds no members, so its type is what tells it from a plain item. Without its own
  // entry it could not be loaded as that type.
  RegisterType<Data::NoAdsItemData>("NoAdsItemData");
  RegisterType<WeaponData>("WeaponData");
  RegisterType<TeamData>("TeamData");
  RegisterType<Powerup::PowerupData>("PowerupData");
  RegisterType<Statistic::StatisticItemData>("StatisticItemData");
  RegisterType<Store::StoreItemPackData>("StoreItemPackData");
  RegisterType<Ferrox::Runtime::WeaponID>("WeaponID");
  // The four concrete mods are listed but not their base ModData, which is abstract through
  // ApplyMode and cannot be created.
  RegisterType<InstantReloadMod>("InstantReloadMod");
  RegisterType<RapidFireMod>("RapidFireMod");
  RegisterType<MorePowerMod>("MorePowerMod");
  RegisterType<EvenMoreBulletsMod>("EvenMoreBulletsMod");
  RegisterType<RegionData>("RegionData");
  RegisterType<MorePowerTalent>("MorePowerTalent");
  RegisterType<RapidFireTalent>("RapidFireTalent");
  RegisterType<RapidReloadTalent>("RapidReloadTalent");
  RegisterType<MoreBulletsTalent>("MoreBulletsTalent");
  RegisterType<StrongHealthTalent>("StrongHealthTalent");
  RegisterType<ValuableCoinTalent>("ValuableCoinTalent");

  RegisterType<Inventory::Inventory>("Inventory");
  RegisterType<Store::Store>("Store");
  RegisterType<TalenetManager>("TalenetManager");
  // Offers sits in a nested namespace but is registered by its last name alone. Two types with the
  // same last name would therefore need different strings.
  RegisterType<Store::Offer::Offers>("Offers");
  RegisterType<Daily::DailyBonus>("DailyBonus");
  RegisterType<Statistic::StatisticManager>("StatisticManager");
  RegisterType<Weapon>("Weapon");
  RegisterType<Ferrox::Runtime::WeaponIdentifier>("WeaponIdentifier");
}

}  // namespace OVFramework::Framework
