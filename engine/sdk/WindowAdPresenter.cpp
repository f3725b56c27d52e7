/*
 * Builds a full-screen ad out of UI objects and reports through the `closed` callback whether its
 * time had run out. Present asks Create for the object tree and remembers the result; Update then
 * refreshes the countdown and the close button until a press calls Close. If an ad is already open
 * or there is no world, nothing is built and the callback is queued on the scheduler with false
 * instead.
 */
#include "engine/sdk/WindowAdPresenter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Above every screen and popup of the game.
constexpr int kSortingOrder = 30000;

// Equal min and max anchors pin the rect to a point and make `size` its real size. Anchors {0, 0}
// to {1, 1} with size {0, 0} fill the parent, as the backdrop does.
RectTransform* Child(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 pivot, Vector2 position, Vector2 size) {
  auto* go = GameObject::Create(name);
  go->transform().SetParent(&parent.transform(), false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorsAndPivot(anchorMin, anchorMax, pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

Text* Label(RectTransform& rt, std::string text, int size, const Color& color) {
  auto* label = rt.gameObject().AddComponent<Text>();
  label->SetText(std::move(text));
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(TextAnchor::MiddleCenter);
  // The "Close" label lies over its button's image, so a label that took pointers would get in the
  // way of the press.
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace

AdPlaceholder* AdPlaceholder::Create(const AdPresentation& ad, std::function<void(bool)> closed) {
  if (!World::Current()) return nullptr;
  auto* root = GameObject::Create(kRootName);
  // A scene change while the ad is up must not remove it before it has reported.
  DontDestroyOnLoad(root);
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1280, 720});
  scaler->SetMatchWidthOrHeight(0.5f);
  // The ad needs a pointer even on a screen that has no event system of its own.
  if (!EventSystem::Current()) root->AddComponent<EventSystem>();

  // Catches every pointer, so nothing below reacts while the ad is up.
  auto* backdrop = Child(*root, "Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  backdrop->gameObject().AddComponent<Image>()->SetColor({0.07f, 0.08f, 0.1f, 1});

  auto* caption = Child(*root, "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1000, 80});
  Label(*caption, ad.format, 48, Color::white);
  auto* note = Child(*root, "Note", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {1000, 40});
  Label(*note, "Placeholder ad", 24, {0.7f, 0.72f, 0.76f, 1});

  auto* countdownRect = Child(*root, "Countdown", {0, 1}, {0, 1}, {0, 1}, {32, -24}, {420, 56});
  auto* countdownText = Label(*countdownRect, "", 26, Color::white);
  countdownText->SetAlignment(TextAnchor::MiddleLeft);

  auto* closeRect = Child(*root, "Close", {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {140, 56});
  auto* closeImage = closeRect->gameObject().AddComponent<Image>();
  closeImage->SetColor({0.88f, 0.88f, 0.9f, 1});
  auto* button = closeRect->gameObject().AddComponent<Button>();
  button->SetTargetGraphic(closeImage);
  auto* closeLabel = Child(closeRect->gameObject(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(*closeLabel, "Close", 26, {0.1f, 0.1f, 0.12f, 1});

  auto* self = root->AddComponent<AdPlaceholder>();
  self->ad = ad;
  self->closed = std::move(closed);
  self->shownAt = Time::RealtimeSinceStartup();
  self->countdown = countdownText;
  self->closeButton = &closeRect->gameObject();
  // The placeholder lives as long as its root, so the click handler may point at it.
  button->onClick.Subscribe([self] { self->Close(); }).Release();
  // Sets the text and the button state now, so the ad doesn't start with an empty countdown or a
  // close button shown too early.
  self->Refresh();
  return self;
}

float AdPlaceholder::SecondsLeft() const {
  return std::max(0.0f, ad.seconds - (Time::RealtimeSinceStartup() - shownAt));
}

void AdPlaceholder::Close() {
  if (!closed) return;
  bool watched = SecondsLeft() <= 0;
  // Emptying `closed` first makes IsOpen false, so a second Close does nothing and the callback
  // may present the next ad at once. The local copy doesn't depend on the object being destroyed.
  auto done = std::exchange(closed, {});
  Destroy(&gameObject());
  done(watched);
}

void AdPlaceholder::Update() { Refresh(); }

void AdPlaceholder::Refresh() {
  float left = SecondsLeft();
  // Rounded up, so 3.2 s left reads "Ends in 4 s" and the countdown doesn't show 0 before the ad
  // is complete.
  if (auto* text = countdown.get())
    text->SetText(left > 0 ? "Ends in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                           : std::string("Ad complete"));
  if (auto* button = closeButton.get()) button->SetActive(ad.closableEarly || left <= 0);
}

void WindowAdPresenter::Present(const AdPresentation& ad, std::function<void(bool)> closed) {
  bool busy = IsPresenting();
  // Create gets a copy of the callback, as the failure path below still needs the original.
  AdPlaceholder* placeholder = busy ? nullptr : AdPlaceholder::Create(ad, closed);
  if (!placeholder) {
    if (!busy) Log::Warning("Ad placeholder: no world to show '{}' in", ad.format);
    // Queued so that the caller isn't called back from inside Present.
    scheduler.After(0, [closed = std::move(closed)] {
      if (closed) closed(false);
    });
    return;
  }
  current = placeholder;
}

}  // namespace engine
