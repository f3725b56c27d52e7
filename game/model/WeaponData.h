#pragma once
// A weapon of the catalogue: an item that can be owned and bought, with its identity, base parameters
// and mods. The effective parameters (mods, then owned talents) are built on first use and rebuilt
// whenever a talent's level or multiplier differs from the ones they were built with (a save loaded
// during the run sets levels without an event).
#include <optional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/model/BuyableInfo.h"
#include "game/model/IBuyable.h"
#include "game/model/ItemData.h"
#include "game/model/ModData.h"
#include "game/model/Params.h"
#include "game/model/WeaponID.h"

enum class WeaponCatagory { Pistol = 0, Assault = 1, Sniper = 2, Shotgun = 3, Submachine = 4, Melee = 5 };
enum class WeaponClass { Normal = 0, Special = 1, Rare = 2 };

template <>
struct engine::EnumNames<WeaponCatagory> {
  static constexpr std::string_view names[] = {"Pistol",  "Assault",    "Sniper",
                                               "Shotgun", "Submachine", "Melee"};
};
template <>
struct engine::EnumNames<WeaponClass> {
  static constexpr std::string_view names[] = {"Normal", "Special", "Rare"};
};

class WeaponData : public OVFramework::Framework::Data::ItemData,
                   public OVFramework::Framework::Store::IBuyable {
 public:
  Ferrox::Runtime::WeaponID* Weapon() const { return _weapon; }
  const ::Params& Params() const { return _params; }
  // The effective set for the talents as they are now.
  ::Params& ParamsMod();
  void ResetParamMod() { _paramsMod.reset(); }
  const std::vector<ModItem>& ModItems() const { return _modItems; }
  engine::GameObject* Preview() const { return _preview.get(); }
  engine::GameObject* PreviewAdditional() const { return _previewAdditional.get(); }
  WeaponCatagory Catagory() const { return _catagory; }
  WeaponClass Class() const { return _class; }
  const OVFramework::Framework::Store::BuyableInfo& BuyableInfo() const { return _buyableInfo; }

  float Damage() const { return static_cast<float>(_params.Damage()); }
  int ClipSize() const { return _params.ClipSize(); }
  float FireRate() const { return _params.FireRate(); }
  // Seconds between shots; 0 for a weapon that does not fire.
  float ShootFrequency() const;

  // Also owned while the all-weapons-unlocked marker is owned.
  bool Owned() const override;
  bool CanTry() const;
  bool Trial() const;

  engine::Event<>& BuyApplyChanged() override { return buyApplyChanged; }
  std::optional<int> SoftCurrencyCost() const override { return _buyableInfo.SoftCurrencyCost(); }
  std::optional<int> HardCurrencyCost() const override { return _buyableInfo.HardCurrencyCost(); }
  OVFramework::Core::TimeSpan DeliveryTime() const override { return _buyableInfo.DeliveryTime(); }
  void BuyApply(int quantity) override { AddAmount(quantity); }
  bool CanBuyApply(int quantity) const override { return CanAdd(quantity); }

  template <class V>
  void Fields(V& v) {
    ItemData::Fields(v);
    v("_buyableInfo", _buyableInfo);
    v("_catagory", _catagory);
    v("_class", _class);
    v("_weapon", _weapon);
    v("_params", _params);
    v("_modItems", _modItems);
    v("_preview", _preview);
    v("_previewAdditional", _previewAdditional);
  }

 protected:
  void OnAmountChanged(int oldValue, int newValue) override;

 private:
  OVFramework::Framework::Store::BuyableInfo _buyableInfo;
  WeaponCatagory _catagory = WeaponCatagory::Pistol;
  WeaponClass _class = WeaponClass::Normal;
  Ferrox::Runtime::WeaponID* _weapon = nullptr;
  ::Params _params;
  std::vector<ModItem> _modItems;
  engine::Ref<engine::GameObject> _preview;  // templates
  engine::Ref<engine::GameObject> _previewAdditional;
  std::optional<::Params> _paramsMod;
  std::size_t _paramsModTalents = 0;  // the talents' state _paramsMod was built with
  engine::Event<> buyApplyChanged;
};
