/*
 * Keeps an item, a label and a toggle in step: setting the item or enabling the object rewrites
 * the label, and a change to "on" raises OnSelected with the item. Both the toggle's message and
 * SetSelected end in OnToggleValueChanged, so listeners hear of either.
 */
#pragma once
// A toggle standing for an item: its label is the item's title, turning it on selects the item.
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/model/ItemData.h"

class UIItemToggle : public engine::Behaviour {
 public:
  engine::Ref<engine::Toggle> _toggle;
  engine::Ref<engine::Text> _label;
  engine::Color _normalLabelColor = engine::Color::white;
  engine::Color _selectedLabelColor = engine::Color::white;

  // Raised only when turning on; the item is null if none was set.
  engine::Event<OVFramework::Framework::Data::ItemData*> OnSelected;

  OVFramework::Framework::Data::ItemData* Data() const { return _data; }
  void SetData(OVFramework::Framework::Data::ItemData* data);
  // False without a bound toggle, even after SetSelected(true).
  bool Selected() const { return _toggle && _toggle->IsOn(); }
  void SetSelected(bool value);
  void OnToggleValueChanged(bool selected);
  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    v("_toggle", _toggle);
    v("_label", _label);
    v("_normalLabelColor", _normalLabelColor);
    v("_selectedLabelColor", _selectedLabelColor);
    v("_data", _data);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnToggleValueChanged", &UIItemToggle::OnToggleValueChanged);
  }

 private:
  void ShowTitle();
  OVFramework::Framework::Data::ItemData* _data = nullptr;
};
