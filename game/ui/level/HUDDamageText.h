#pragma once
// One floating damage number: its style, the hit it belongs to and its drift so far. Moved and
// faded by HUDDamage.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace OVFramework::Framework::UI {

enum class HUDDamageGuidance { Up, Down, Left, Right, LeftUp, RightUp, LeftDown, RightDown };

// A style row: multipliers in [from, to) draw in this colour and size.
struct HUDDamageTextDef {
  float from = 0;
  float to = 0;
  engine::Color color = engine::Color::white;
  int Size = 22;  // font size
  template <class V>
  void Fields(V& v) {
    v("from", from);
    v("to", to);
    v("color", color);
    v("Size", Size);
  }
};

class HUDDamageText : public engine::Behaviour {
 public:
  void Awake() override;

  engine::Ref<engine::CanvasGroup> LayoutRoot;  // may be absent
  engine::Ref<engine::Text> m_Text;
  engine::Ref<engine::RectTransform> Rect;
  engine::Color m_Color = engine::Color::white;
  HUDDamageGuidance movement = HUDDamageGuidance::Up;
  float Xcountervail = 0;  // canvas units
  float Ycountervail = 0;
  int m_Size = 22;
  float m_Speed = 0;
  std::string m_text;
  engine::Ref<engine::Transform> m_Transform;  // the hit object
  float Yquickness = 0;
  float YquicknessScaleFactor = 0;
  engine::Vector3 Position;  // world hit point
  float alpha = 1;

  template <class V>
  void Fields(V& v) {
    v("LayoutRoot", LayoutRoot);
    v("m_Text", m_Text);
  }
};

}  // namespace OVFramework::Framework::UI

template <>
struct engine::EnumNames<OVFramework::Framework::UI::HUDDamageGuidance> {
  static constexpr std::string_view names[] = {"Up",     "Down",    "Left",     "Right",
                                               "LeftUp", "RightUp", "LeftDown", "RightDown"};
};
