/*
 * Fills the type registry with the UI components, each under a string name, after registering the
 * tween types. It ends by giving the colour tweens a getter and a setter for SpriteRenderer.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistration.h"
#include "engine/tween/TweenRegistration.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/TweenAnchoredPosition.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUiTypes() {
  RegisterTweenTypes();
  // Layouts find a type by the string given here, so changing one breaks the layouts that use it,
  // even if the class keeps its name. A new component that layouts should load needs its own
  // entry. UiSystem has none, because UiSystem::Get adds it from code.
  RegisterType<RectTransform>("RectTransform");
  RegisterType<Canvas>("Canvas");
  RegisterType<CanvasScaler>("CanvasScaler");
  RegisterType<CanvasGroup>("CanvasGroup");
  RegisterType<EventSystem>("EventSystem");
  RegisterType<Image>("Image");
  RegisterType<RawImage>("RawImage");
  RegisterType<Text>("Text");
  RegisterType<Mask>("Mask");
  RegisterType<RectMask2D>("RectMask2D");
  RegisterType<Button>("Button");
  RegisterType<Toggle>("Toggle");
  RegisterType<ToggleGroup>("ToggleGroup");
  RegisterType<Slider>("Slider");
  RegisterType<Scrollbar>("Scrollbar");
  RegisterType<InputField>("InputField");
  RegisterType<ScrollRect>("ScrollRect");
  RegisterType<LayoutElement>("LayoutElement");
  RegisterType<ContentSizeFitter>("ContentSizeFitter");
  RegisterType<VerticalLayoutGroup>("VerticalLayoutGroup");
  RegisterType<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  RegisterType<GridLayoutGroup>("GridLayoutGroup");
  RegisterType<TweenAnchoredPosition>("TweenAnchoredPosition");
  RegisterType<TouchJoystick>("TouchJoystick");
  RegisterType<TouchPad>("TouchPad");
  RegisterType<TouchButton>("TouchButton");
  // The tween side works with plain Component references, so these two functions convert to the
  // concrete type. The static_cast does no run-time check: both rely on being handed a
  // SpriteRenderer, the type named in the template argument. They capture nothing and so hold no
  // state between calls.
  TweenTargets::RegisterColor<SpriteRenderer>(
      [](Component& c) { return static_cast<SpriteRenderer&>(c).GetColor(); },
      [](Component& c, const Color& v) { static_cast<SpriteRenderer&>(c).SetColor(v); });
}

}  // namespace engine
