#pragma once
// A consumable counted in units: sold in packs, granted for rewarded videos, five free units once per
// profile, used one unit at a time in a level.
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/model/IBuyable.h"
#include "game/model/ItemData.h"
#include "game/model/StoreItemPackData.h"

namespace OVFramework::Framework::Powerup {

class PowerupData : public Data::ItemData, public Store::IBuyable {
 public:
  static constexpr int FreeUnits = 5;

  // The packs are named rather than linked: their rows name this powerup, and links between assets
  // may not form a cycle. They are looked up on first use.
  Store::StoreItemPackData* StoreData() const;
  Store::StoreItemPackData* Free() const;
  Store::StoreItemPackData* VideoBonus() const;
  // Units per purchase: the store pack's rows of exactly this powerup's kind.
  int Count() const;

  engine::Event<>& BuyApplyChanged() override { return buyApplyChanged; }
  std::optional<int> SoftCurrencyCost() const override;
  std::optional<int> HardCurrencyCost() const override;
  Core::TimeSpan DeliveryTime() const override;
  void BuyApply(int quantity) override;
  bool CanBuyApply(int quantity) const override;

  // The free units, once per profile.
  void Initialize();
  // Uses one unit; the level's powerups override it. host: the component running the powerup.
  virtual void Execute(engine::Behaviour* host);

  engine::Event<> Activated;

  template <class V>
  void Fields(V& v) {
    ItemData::Fields(v);
    v("_storeData", _storeData);
    v("_freeData", _freeData);
    v("_videoBonusData", _videoBonusData);
  }

 protected:
  void OnAmountChanged(int oldValue, int newValue) override;
  void LoadFrom(const Core::SaveObject& object, Core::SaveDocument& document) override;

 private:
  Store::StoreItemPackData* Resolve(const std::string& name, Store::StoreItemPackData*& cache) const;

  std::string _storeData;  // "@Resources/..." names of pack assets
  std::string _freeData;
  std::string _videoBonusData;
  mutable Store::StoreItemPackData* storeCache = nullptr;
  mutable Store::StoreItemPackData* freeCache = nullptr;
  mutable Store::StoreItemPackData* videoCache = nullptr;
  engine::Event<> buyApplyChanged;
};

}  // namespace OVFramework::Framework::Powerup
