/*
 * Resolves widget paths to objects and answers questions about them, or plays pointer, back and
 * text input against them. The queries look the path up afresh through Find, so no result is kept
 * between frames. Gestures take their screen point from ScreenCenter, inject events into the
 * system returned by Events and then run frames, so a test can check the outcome as soon as the
 * call returns.
 */
#include "engine/ui/UiTestDriver.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

GameObject* UiTestDriver::Find(std::string_view path) const {
  for (Scene* s : world.LoadedScenes())
    if (GameObject* g = s->FindPath(path)) return g;
  return nullptr;
}

std::string UiTestDriver::TextOf(std::string_view path) const {
  GameObject* g = Find(path);
  Text* t = g ? g->GetComponentInChildren<Text>(true) : nullptr;
  return t ? t->GetText() : std::string();
}

float UiTestDriver::EffectiveAlpha(std::string_view path) const {
  GameObject* g = Find(path);
  if (!g) return 0;
  float a = CanvasGroup::EffectiveAlpha(*g);
  // A disabled graphic counts as fully transparent. Groups giving 0.5 and a colour alpha of 0.5
  // yield 0.25.
  if (Graphic* graphic = g->GetComponent<Graphic>()) a *= graphic->Enabled() ? graphic->DrawColor().a : 0;
  return a;
}

bool UiTestDriver::IsVisible(std::string_view path) const {
  GameObject* g = Find(path);
  if (!g || !g->ActiveInHierarchy() || EffectiveAlpha(path) <= 0) return false;
  auto* rt = g->GetComponent<RectTransform>();
  Rect clip;
  if (rt && UiSystem::ClipRect(*g, clip)) {
    Rect b = UiSystem::ScreenBounds(*rt);
    // Strict comparisons make touching edges count as clipped: with a clip from x 0 to 100, a
    // widget from 100 to 150 is not visible.
    return b.XMax() > clip.XMin() && b.XMin() < clip.XMax() && b.YMax() > clip.YMin() &&
           b.YMin() < clip.YMax();
  }
  return true;
}

float UiTestDriver::FillAmount(std::string_view path) const {
  auto* image = Get<Image>(path);
  return image ? image->FillAmount() : 0;
}

Vector2 UiTestDriver::ScreenCenter(std::string_view path) const {
  auto* rt = Get<RectTransform>(path);
  if (!rt) return {};
  auto c = rt->GetWorldCorners();
  // Corners 0 and 2 are diagonal, so their midpoint is the centre: (10, 20) and (110, 60) give
  // (60, 40).
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

EventSystem& UiTestDriver::Events() {
  if (EventSystem* es = EventSystem::Current()) return *es;
  GameObject* host = GameObject::Create("EventSystem");
  auto* es = host->AddComponent<EventSystem>();
  es->SetReadDeviceInput(false);
  return *es;
}

bool UiTestDriver::Click(std::string_view path, int pointerId) {
  GameObject* target = Find(path);
  if (!target) return false;
  Vector2 at = ScreenCenter(path);
  EventSystem& es = Events();
  // Tested before the injection, because the click itself may close or move the target. The events
  // are sent even when something else covers it.
  GameObject* hit = es.Raycast(at);
  bool over = hit && hit->transform().IsChildOf(target->transform());
  es.InjectPointerDown(pointerId, at);
  es.InjectPointerUp(pointerId, at);
  Frames(1);
  return over;
}

void UiTestDriver::Drag(std::string_view path, const Vector2& delta, int steps, int pointerId) {
  Vector2 at = ScreenCenter(path);
  EventSystem& es = Events();
  es.InjectPointerDown(pointerId, at);
  Frames(1);
  steps = steps < 1 ? 1 : steps;
  for (int i = 1; i <= steps; ++i) {
    // Measured from the start point, not accumulated, so the last move lands exactly on the end: a
    // delta of 100 in 5 steps gives 20, 40, 60, 80, 100.
    es.InjectPointerMove(pointerId, at + delta * (static_cast<float>(i) / steps));
    Frames(1);
  }
  es.InjectPointerUp(pointerId, at + delta);
  Frames(1);
}

void UiTestDriver::Back() {
  Events().InjectBack();
  Frames(1);
}

void UiTestDriver::Type(std::string_view utf8) {
  Events().InjectText(std::string(utf8));
  Frames(1);
}

void UiTestDriver::Frames(int count) { world.RunFrames(count); }

}  // namespace engine
