/*
 * Keeps a root canvas fitted to the screen and registered with the UI system while enabled. Awake
 * numbers the canvas and fits it once; SetScaleFactor and UpdateRootRect fit it again later.
 * Nested canvases register too, but their rectangles are left alone.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
int gSequence = 0;
}

void Canvas::SetScaleFactor(float value) {
  // Zero and negative values become 1 because UpdateRootRect divides the screen size by this.
  scaleFactor = value > 0 ? value : 1;
  UpdateRootRect();
}

bool Canvas::IsRootCanvas() const {
  Transform* p = transform().Parent();
  return !p || !p->gameObject().GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  // Keeps climbing after a match, so the topmost canvas wins, not the nearest.
  for (Transform* p = transform().Parent(); p; p = p->Parent())
    if (auto* c = p->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

RectTransform* Canvas::GetRectTransform() const { return gameObject().GetComponent<RectTransform>(); }

void Canvas::UpdateRootRect() {
  if (!IsRootCanvas()) return;
  RectTransform* rt = GetRectTransform();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  if (auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
    scaleFactor = scaler->ComputeScale(screen);
  // The size is divided by s and the transform scaled by s: a 1600x1200 screen at scale 2 gives an
  // 800x600 rectangle that still covers every pixel.
  float s = scaleFactor;
  Vector2 size = screen / s;
  if (rt->AnchorMin() != Vector2::zero || rt->AnchorMax() != Vector2::zero ||
      rt->Pivot() != Vector2{0.5f, 0.5f})
    rt->SetAnchorsAndPivot(Vector2::zero, Vector2::zero, {0.5f, 0.5f});
  // Written only on a difference, so refitting to an unchanged screen changes nothing.
  if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
  Transform& t = transform();
  if (t.LocalScale() != Vector3{s, s, 1}) t.SetLocalScale({s, s, 1});
  if (t.LocalRotation() != Quaternion::identity) t.SetLocalRotation(Quaternion::identity);
  Vector2 centre = screen * 0.5f;
  if (rt->AnchoredPosition() != centre) rt->SetAnchoredPosition(centre);
}

void Canvas::ForceUpdateCanvases() {
  if (UiSystem* ui = UiSystem::Existing()) ui->Layout();
}

void Canvas::Awake() {
  sequence = ++gSequence;
  UpdateRootRect();
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Get()) ui->Register(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Existing()) ui->Unregister(*this);
}

}  // namespace engine
