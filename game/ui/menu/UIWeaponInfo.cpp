/*
 * Fills the weapon info panel from one weapon: the panel passes the weapon's parameters to its
 * sliders, its category to the marks and its mods to the mod lines. Texts, marks and mod lines
 * change at once, while a slider stores a target and its own Update moves the bar there over the
 * next frames. Widget references are tested before use, so a layout may leave any of them empty.
 */
#include "game/ui/menu/UIWeaponInfo.h"

#include <cmath>
#include <variant>

#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/ui/menu/MenuTexts.h"

// The first test also keeps a zero out of the division. With lessIsBetter, a value of 3 against a
// maximum of 1.5 fills half the bar, and a value of 1 would give 1.5 and is cut to 1.
float StatBarTarget(float value, float maximum, bool lessIsBetter) {
  if (value <= 0 || maximum <= 0) return 0;
  float t = lessIsBetter ? maximum / value : value / maximum;
  return std::fmin(1.0f, std::fmax(0.0f, t));
}

// A multiplier of 0.25 reaches the format as 25; the sign and digits are the format's work.
std::string ModValueText(float multiply, const std::string& format) {
  if (multiply == 0) return "-";
  return engine::Format("{0:" + format + "}", static_cast<double>(multiply) * 100) + "%";
}

namespace {
float AsFloat(const ParamValue& v) {
  return std::visit([](auto x) { return static_cast<float>(x); }, v);
}
std::string AsText(const ParamValue& v) {
  return std::visit([](auto x) { return engine::Format("{0}", x); }, v);
}
}  // namespace

void UIWeaponInfoCatagoryToggle::Set(WeaponCatagory catagory) {
  if (!_checkmark) return;
  _checkmark->SetActive(catagory == _catagory);
  if (catagory == _catagory) _checkmark->SendMessage("StartEffect");
}

void UIWeaponInfoCatagory::Set(WeaponCatagory catagory) {
  for (auto& t : _toggle)
    if (t) t->Set(catagory);
  // The enum value is the index into the names, so the order of the names must follow the enum.
  if (_catagoryText)
    _catagoryText->SetText(
        MenuTexts::Get(engine::EnumNames<WeaponCatagory>::names[static_cast<int>(catagory)]));
}

void UIWeaponInfoModItem::Set(const ModItem* item) {
  if (!item || !item->Mod()) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  if (_modTitleText) _modTitleText->SetText(item->Mod()->Title());
  if (_modValueText) {
    float m = item->Multiply();
    _modValueText->SetText(ModValueText(m, _modValueString));
    _modValueText->SetColor(m > 0 ? _postiveColor : m < 0 ? _negtiveColor : _normalColor);
  }
}

template <class P, class S>
void StatSlider<P, S>::Set(const S& params) {
  ParamValue v = params.GetValue(_paramType);
  float value = AsFloat(v), maximum = AsFloat(params.GetMaxValue(_paramType));
  _targetValue = StatBarTarget(value, maximum, _lessIsBetter);
  if (_value) _value->SetText(_valueString.empty() ? AsText(v) : engine::Format(_valueString, value));
}

template <class P, class S>
void StatSlider<P, S>::Update() {
  if (!_slider) return;
  float fill = _slider->FillAmount();
  if (std::fabs(fill - _targetValue) < 1e-3f) return;
  // The step is a share of the remaining gap, capped at 1 so that a long frame lands on the target
  // and does not overshoot. At speed 5, a frame of 0.1 s closes half the gap.
  float t = std::fmin(1.0f, engine::Time::DeltaTime() * _speed);
  _slider->SetFillAmount(fill + (_targetValue - fill) * t);
}

// The template bodies live in this file, so each pair of types used elsewhere must be instantiated
// here or it will not link.
template class StatSlider<Param, IParams>;
template class StatSlider<TeamParam, TeamParams>;

void UIWeaponInfo::Set(WeaponData* data) {
  _data = data;
  // Without a weapon the widgets keep what they showed before, though Data() now returns null.
  if (!data) return;
  if (_titleText) _titleText->SetText(data->Title());
  for (auto& s : _weaponParams)
    if (s) s->Set(data->Params());
  if (_catagory) _catagory->Set(data->Catagory());
  const auto& mods = data->ModItems();
  // Lines past the end of the weapon's mods get null, which hides them; mods past the last line
  // are not shown.
  for (std::size_t i = 0; i < _modItems.size(); ++i)
    if (_modItems[i]) _modItems[i]->Set(i < mods.size() ? &mods[i] : nullptr);
}
