#pragma once
// A countable thing the player can own (weapons, squad members, powerups, currency, markers, statistic
// counters). Holds the owned amount, keeps it in [0, MaxQuantity] when changed through SetAmount, and
// writes its own entry of the save.
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Asset.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveObject.h"

namespace OVFramework::Framework::Data {

class ItemData : public engine::DataAsset, public Core::ISaveable {
 public:
  enum class SaveTag { Amount = 0, Initialized = 1 };

  const std::string& UniqueId() const { return _uniqueId; }
  engine::Sprite* Icon() const { return _icon; }
  engine::Sprite* Thumbnail() const { return _thumbnail; }
  const std::string& RawTitle() const { return _title; }
  const std::string& RawDescription() const { return _descriptionKey; }
  std::string Title() const;
  std::string Description() const;

  virtual int MaxQuantity() const { return _maxAmount; }
  int Amount() const { return _amount; }
  // Clamped to [0, MaxQuantity]; raises AmountChanged only on a real change.
  void SetAmount(int value);
  virtual bool Owned() const { return _amount > 0; }
  bool IsMaxOut() const { return _amount >= MaxQuantity(); }
  bool IsInitialized() const { return _initialized; }

  bool CanAdd(int count) const;
  // exceeded: how far amount + count goes past the maximum (0 when it fits).
  bool CanAdd(int count, int& exceeded) const;

  virtual void Initialized() { _initialized = true; }

  std::unique_ptr<Core::SaveValue> Save(Core::SaveDocument& document) override;
  void Load(const Core::SaveValue* value, Core::SaveDocument& document) override;

  // Equal when the other is an item with an equal unique id.
  bool Equals(const ItemData* other) const { return other && other->_uniqueId == _uniqueId; }

  engine::Event<int, int> AmountChanged;  // (old, new)

  template <class V>
  void Fields(V& v) {
    v("_uniqueId", _uniqueId);
    v("_title", _title);
    v("_descriptionKey", _descriptionKey);
    v("_maxAmount", _maxAmount);
    v("_amount", _amount);
    v("_initialized", _initialized);
    v("_icon", _icon);
    v("_thumbnail", _thumbnail);
  }

 protected:
  virtual void OnAmountChanged(int oldValue, int newValue);
  virtual void SaveTo(Core::SaveObject& object, Core::SaveDocument& document);
  virtual void LoadFrom(const Core::SaveObject& object, Core::SaveDocument& document);
  // Adds through the clamped setter without overflowing.
  void AddAmount(int count);

  std::string _uniqueId;
  std::string _title;
  std::string _descriptionKey;
  int _maxAmount = 1;
  int _amount = 0;
  bool _initialized = false;
  engine::Sprite* _icon = nullptr;
  engine::Sprite* _thumbnail = nullptr;
};

}  // namespace OVFramework::Framework::Data

template <>
struct engine::EnumNames<OVFramework::Framework::Data::ItemData::SaveTag> {
  static constexpr std::string_view names[] = {"Amount", "Initialized"};
};
