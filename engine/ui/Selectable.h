/*
 * Keeps the pointer state that sliders, toggles and scrollbars share. Subclasses that override the
 * lifecycle or pointer methods call the base version too, since the flags, the default target
 * graphic and the tint are maintained there. They ask IsInteractable before acting on input,
 * because the pointer flags are recorded even while the widget is disabled.
 */
#pragma once
// Base of the interactive widgets: the interactable flag (also off under a non-interactable
// canvas group) and a colour-tint transition of a target graphic for the normal, highlighted,
// pressed and disabled states.
#include "engine/base/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldJson.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Holds one colour for each state; the chosen one is multiplied by colorMultiplier to give the
// tint. With the defaults, pressed and disabled share the same grey and differ in alpha, 1 against
// 0.5.
struct ColorBlock {
  Color normalColor = Color::white;
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  template <class V>
  void Fields(V& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
  }
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  // Interactable and not switched off by a canvas group above it.
  bool IsInteractable() const;
  Graphic* TargetGraphic() const { return targetGraphic.get(); }
  void SetTargetGraphic(Graphic* value);
  const ColorBlock& Colors() const { return colors; }
  void SetColors(const ColorBlock& value);
  Transition GetTransition() const { return transition; }
  // Only stores the mode; a change to ColorTint shows at the next UpdateVisual, at the latest from
  // LateUpdate.
  void SetTransition(Transition value) { transition = value; }
  // A held press stops counting when the pointer leaves and counts again when it returns, because
  // leaving clears only the inside flag.
  bool IsPressed() const { return pressed && inside; }
  // Stays true during a press as well; UpdateVisual decides which state shows.
  bool IsHighlighted() const { return inside; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("transition", transition);
    v("colors", colors);
  }

 protected:
  void UpdateVisual();

 private:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  bool pressed = false;
  bool inside = false;
};

template <>
struct EnumNames<Selectable::Transition> {
  static constexpr std::string_view names[] = {"None", "ColorTint"};
};

}  // namespace engine
