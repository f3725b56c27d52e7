#pragma once
// The weapons screen's info panel: title, stat bars, category marks and mod lines of one weapon.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/ModData.h"
#include "game/model/Params.h"
#include "game/model/TeamParams.h"
#include "game/model/WeaponData.h"

template <>
struct engine::EnumNames<Param> {
  static constexpr std::string_view names[] = {"Range",    "FireRate",   "Damage",    "MaxBullet",
                                               "ClipSize", "ReloadTime", "ShotCount", "Zoom"};
};
template <>
struct engine::EnumNames<TeamParam> {
  static constexpr std::string_view names[] = {"Health", "Damage", "FireRate", "Accuracy"};
};

// The fill a stat bar moves to: value over maximum, or maximum over value when less is better. Kept
// in [0, 1] (a bar cannot show more than full) and 0 for a value that is not above 0.
float StatBarTarget(float value, float maximum, bool lessIsBetter);
// The mod line's text: the multiplier as a percentage through `format` followed by "%", or "-".
std::string ModValueText(float multiply, const std::string& format);

class UIWeaponInfoCatagoryToggle : public engine::Behaviour {
 public:
  WeaponCatagory _catagory = WeaponCatagory::Pistol;
  engine::Ref<engine::GameObject> _checkmark;

  void Set(WeaponCatagory catagory);

  template <class V>
  void Fields(V& v) {
    v("_catagory", _catagory);
    v("_checkmark", _checkmark);
  }
};

class UIWeaponInfoCatagory : public engine::Behaviour {
 public:
  std::vector<engine::Ref<UIWeaponInfoCatagoryToggle>> _toggle;
  engine::Ref<engine::Text> _catagoryText;

  void Set(WeaponCatagory catagory);

  template <class V>
  void Fields(V& v) {
    v("_toggle", _toggle);
    v("_catagoryText", _catagoryText);
  }
};

class UIWeaponInfoModItem : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _modTitleText;
  engine::Ref<engine::Text> _modValueText;
  std::string _modValueString = "+0;-0";
  engine::Color _normalColor{0.93f, 0.95f, 0.96f, 1};
  engine::Color _postiveColor{0.25f, 0.64f, 0.3f, 1};
  engine::Color _negtiveColor{0.84f, 0.27f, 0.29f, 1};

  void Set(const ModItem* item);

  template <class V>
  void Fields(V& v) {
    v("_modTitleText", _modTitleText);
    v("_modValueText", _modValueText);
    v("_modValueString", _modValueString);
    v("_normalColor", _normalColor);
    v("_postiveColor", _postiveColor);
    v("_negtiveColor", _negtiveColor);
  }
};

// A bar drawn against a parameter's class-wide maximum; the fill eases to its target.
template <class P, class S>
class StatSlider : public engine::Behaviour {
 public:
  P _paramType{};
  engine::Ref<engine::Image> _slider;
  engine::Ref<engine::Text> _value;
  bool _lessIsBetter = false;
  std::string _valueString;
  float _speed = 5;

  float TargetValue() const { return _targetValue; }
  void Set(const S& params);
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("_paramType", _paramType);
    v("_slider", _slider);
    v("_value", _value);
    v("_lessIsBetter", _lessIsBetter);
    v("_valueString", _valueString);
    v("_speed", _speed);
  }

 protected:
  float _targetValue = 0;
};

class UIWeaponInfoSlider : public StatSlider<Param, IParams> {};

class UIWeaponInfo : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _titleText;
  std::vector<engine::Ref<UIWeaponInfoSlider>> _weaponParams;
  engine::Ref<UIWeaponInfoCatagory> _catagory;
  std::vector<engine::Ref<UIWeaponInfoModItem>> _modItems;

  void Set(WeaponData* data);
  WeaponData* Data() const { return _data; }

  template <class V>
  void Fields(V& v) {
    v("_titleText", _titleText);
    v("_weaponParams", _weaponParams);
    v("_catagory", _catagory);
    v("_modItems", _modItems);
  }

 private:
  WeaponData* _data = nullptr;
};
