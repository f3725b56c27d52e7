/*
 * Turns pointer events and settings into one tint on the target graphic. Handlers and setters only
 * change their flag or field and then call UpdateVisual, which works the colour out afresh from
 * the whole state. LateUpdate repeats that call, so a canvas group change, which triggers nothing
 * here, still shows.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
  interactable = value;
  UpdateVisual();
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* value) {
  // The old graphic is reset first, because after the swap nothing here would remove its last
  // tint.
  if (Graphic* old = targetGraphic.get()) old->SetTint(Color::white);
  targetGraphic = value;
  UpdateVisual();
}

void Selectable::SetColors(const ColorBlock& value) {
  colors = value;
  UpdateVisual();
}

void Selectable::Awake() {
  // A graphic that is already assigned wins over the lookup on the same object.
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateVisual(); }

void Selectable::OnDisable() {
  // Without this reset, a press held while disabling would still count after the next enable.
  pressed = inside = false;
  if (Graphic* g = targetGraphic.get()) g->SetTint(Color::white);
}

void Selectable::LateUpdate() { UpdateVisual(); }

void Selectable::UpdateVisual() {
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  // The order is the priority: disabled beats pressed, pressed beats highlighted.
  Color c = !IsInteractable() ? colors.disabledColor
            : IsPressed()     ? colors.pressedColor
            : inside          ? colors.highlightedColor
                              : colors.normalColor;
  g->SetTint(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  pressed = true;
  UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  // Releasing another button does not end a press of the left one.
  if (data.button != PointerEventData::InputButton::Left) return;
  pressed = false;
  UpdateVisual();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  inside = true;
  UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
  inside = false;
  UpdateVisual();
}

}  // namespace engine
