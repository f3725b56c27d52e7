#pragma once
// One pick-up prompt: the kind's icon and the amount (or "full"), popping in, holding, then flying
// off while it fades, and destroying itself. The effect runs on game time, so it freezes in a pause,
// and dies with the prompt.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

// The kinds of pick-up, in the pick-up system's order.
enum class PickItemType { Weapon, Ammo, HealthBox, SoftCurrency };

template <>
struct engine::EnumNames<PickItemType> {
  static constexpr std::string_view names[] = {"Weapon", "Ammo", "HealthBox", "SoftCurrency"};
};

class UIHUDPickItem : public engine::Behaviour {
 public:
  struct PickTypeImage {
    PickItemType ItemType = PickItemType::Weapon;
    engine::Ref<engine::GameObject> Image;
    template <class V>
    void Fields(V& v) {
      v("ItemType", ItemType);
      v("Image", Image);
    }
  };

  void Set(PickItemType type, int amount);
  // The amount line for an amount (the localised "full" text for 0).
  std::string AmountText(int amount) const;

  void OnDestroy() override;

  std::vector<PickTypeImage> _images;
  engine::Ref<engine::Text> _txtAmount;
  std::string _strAmount = "+{0}";
  std::string _strFull = "prop_full";
  float _interval = 1;  // seconds shown before the flight
  engine::Ref<engine::Transform> _moveTo;
  float _moveTime = 0.5f;  // seconds

  template <class V>
  void Fields(V& v) {
    v("_images", _images);
    v("_txtAmount", _txtAmount);
    v("_strAmount", _strAmount);
    v("_strFull", _strFull);
    v("_interval", _interval);
    v("_moveTo", _moveTo);
    v("_moveTime", _moveTime);
  }

 private:
  std::shared_ptr<engine::Tween> effect;
};
