#pragma once
// A squad member: bought once, selected in the profile and spawned beside the player in every level.
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/model/BuyableInfo.h"
#include "game/model/IBuyable.h"
#include "game/model/ItemData.h"
#include "game/model/TeamParams.h"

class TeamData : public OVFramework::Framework::Data::ItemData,
                 public OVFramework::Framework::Store::IBuyable {
 public:
  // This squad member gains one unit at every start and every load, so it is always owned.
  static constexpr std::string_view AlwaysOwnedId = "64b51f0a31bc7c544afb00161333697c";

  const TeamParams& Params() const { return _teamParams; }
  engine::Sprite* Avater64() const { return _avater64; }
  engine::Sprite* Avater128() const { return _avater128; }
  engine::GameObject* Template() const { return _template.get(); }
  engine::GameObject* Preview() const { return _preview.get(); }
  const OVFramework::Framework::Store::BuyableInfo& BuyableInfo() const { return _buyableInfo; }

  engine::Event<>& BuyApplyChanged() override { return buyApplyChanged; }
  std::optional<int> SoftCurrencyCost() const override { return _buyableInfo.SoftCurrencyCost(); }
  std::optional<int> HardCurrencyCost() const override { return _buyableInfo.HardCurrencyCost(); }
  OVFramework::Core::TimeSpan DeliveryTime() const override { return _buyableInfo.DeliveryTime(); }
  void BuyApply(int quantity) override { AddAmount(quantity); }
  bool CanBuyApply(int quantity) const override { return CanAdd(quantity); }

  void OnLoaded() override { GrantAlwaysOwned(); }

  template <class V>
  void Fields(V& v) {
    ItemData::Fields(v);
    v("_buyableInfo", _buyableInfo);
    v("_teamParams", _teamParams);
    v("_avater64", _avater64);
    v("_avater128", _avater128);
    v("_template", _template);
    v("_preview", _preview);
  }

 protected:
  void LoadFrom(const OVFramework::Core::SaveObject& object,
                OVFramework::Core::SaveDocument& document) override;

 private:
  void GrantAlwaysOwned();

  OVFramework::Framework::Store::BuyableInfo _buyableInfo;
  TeamParams _teamParams;
  engine::Sprite* _avater64 = nullptr;
  engine::Sprite* _avater128 = nullptr;
  engine::Ref<engine::GameObject> _template;  // spawned in levels
  engine::Ref<engine::GameObject> _preview;   // shown on the squad screen
  engine::Event<> buyApplyChanged;            // declared by the buyable contract; never raised
};
