/*
 * Puts a number on the canvas for each hit, keeps it over the hit's world point, and lets it drift
 * and fade. The static Show calls choose a colour and size and go through the registered instance
 * to Spawn, which clones the prefab, sets the starting values and places the number. From then on
 * LateUpdate ages the live numbers and drops spent ones, while Step advances the drift and
 * projects the point through the camera from Cam. The list of numbers is static like the instance
 * pointer, and is emptied on disable and on destroy.
 */
#include "game/ui/level/HUDDamage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace OVFramework::Framework::UI {

using engine::Vector2;
using engine::Vector3;

// With rows [0, 1) and [1, 3), a multiplier of 1 picks the second row because the upper bound is
// exclusive, while 5 matches neither and takes the first, so a gap in the table still yields a
// style.
const HUDDamageTextDef* HUDDamage::PickRow(const std::vector<HUDDamageTextDef>& rows, float multiplier) {
  if (rows.empty()) return nullptr;
  for (const auto& r : rows)
    if (r.from <= multiplier && multiplier < r.to) return &r;
  return &rows.front();
}

// The sideways part moves at a steady k, but the vertical part is scaled by yq, which Step raises
// every frame. That changing factor bends the path into an arc, and a sign change in yq turns a
// rise into a fall.
Vector2 HUDDamage::Drift(HUDDamageGuidance d, float yq, float k) {
  using G = HUDDamageGuidance;
  switch (d) {
    case G::Up:
      return {0, yq * k};
    case G::Down:
      return {0, -yq * k};
    case G::Left:
      return {-k, 0};
    case G::Right:
      return {k, 0};
    case G::LeftUp:
      return {-k, yq * k};
    case G::RightUp:
      return {k, yq * k};
    case G::LeftDown:
      return {-k, -yq * k};
    case G::RightDown:
      return {k, -yq * k};
  }
  return {};
}

void HUDDamage::Show(int damage, engine::Transform* trans, const Vector3& point, float multiplier) {
  HUDDamage* self = _instance;
  if (!self) return;
  const HUDDamageTextDef* row = PickRow(self->defs, multiplier);
  self->Spawn(damage, trans, point, row ? row->color : engine::Color::white, row ? row->Size : 22);
}

void HUDDamage::Show(int damage, engine::Transform* trans, const Vector3& point, bool crit) {
  if (!_instance) return;
  _instance->Spawn(damage, trans, point, crit ? engine::Color::red : engine::Color::white, crit ? 26 : 22);
}

void HUDDamage::Show(int damage, engine::Transform* trans, bool crit) {
  if (!trans) return;
  Show(damage, trans, trans->Position(), crit);
}

// Only the camera tagged FPCamera is cached. The fallbacks are returned without being stored, so
// later calls look for the tagged one again and switch to it once it exists.
engine::Camera* HUDDamage::Cam() {
  if (engine::Camera* c = _fpCam.get()) return c;
  // The player (and its camera) may be instanced after this HUD woke.
  if (engine::GameObject* go = engine::GameObject::FindWithTag("FPCamera"))
    if ((_fpCam = go->GetComponent<engine::Camera>())) return _fpCam.get();
  engine::Camera* c = engine::Camera::Main();
  if (!c) {
    auto all = engine::Camera::AllCameras();
    if (!all.empty()) c = all.back();
  }
  return c;
}

void HUDDamage::Awake() {
  _instance = this;
  if (!_fpCam)
    if (engine::GameObject* go = engine::GameObject::FindWithTag("FPCamera"))
      _fpCam = go->GetComponent<engine::Camera>();
}

void HUDDamage::OnDisable() { Clear(); }

void HUDDamage::OnDestroy() {
  Clear();
  // Another HUD may have registered itself in Awake before this one is destroyed, and its pointer
  // must survive.
  if (_instance == this) _instance = nullptr;
}

void HUDDamage::Clear() {
  for (size_t i = texts.size(); i-- > 0;)
    if (HUDDamageText* t = texts[i].get()) engine::Destroy(&t->gameObject());
  texts.clear();
}

void HUDDamage::Spawn(int damage, engine::Transform* trans, const Vector3& point, engine::Color color,
                      int size) {
  engine::GameObject* prefab = _textPrefab.get();
  engine::Transform* parent = _canvas.get();
  // A disabled HUD gets no LateUpdate, so a number spawned then would neither move nor fade.
  if (!prefab || !IsActiveAndEnabled()) return;
  engine::GameObject* go = engine::Instantiate(*prefab, parent ? parent : &transform(), false);
  go->SetActive(true);
  auto* t = go->GetComponent<HUDDamageText>();
  if (!t) {
    engine::Destroy(go);
    return;
  }
  if (auto* rt = t->Rect.get()) rt->SetAnchoredPosition({0, 0});
  t->m_text = std::to_string(damage);
  t->m_Color = color;
  t->m_Size = size;
  t->m_Transform = trans;
  t->Position = point;
  t->movement = engine::Random::Range(0, 2) == 0 ? HUDDamageGuidance::LeftDown : HUDDamageGuidance::RightDown;
  t->m_Speed = 10;
  // Both directions chosen above negate the quickness, so starting at -1 makes the number rise
  // first. At 2.2 per second it crosses zero after about 0.45 s, and from there the number sinks.
  t->Yquickness = -1;
  t->YquicknessScaleFactor = 2.2f;
  t->alpha = 1;
  if (auto* text = t->m_Text.get()) {
    text->SetFontSize(size);
    text->SetText(t->m_text);
    text->SetColor(color);
  }
  texts.emplace_back(t);
  // Placed at once, so the number never shows a frame at the canvas's centre.
  if (engine::Camera* cam = Cam()) Step(*t, *cam, 0);
}

void HUDDamage::LateUpdate() {
  engine::Camera* cam = Cam();
  if (!cam) return;
  float dt = engine::Time::DeltaTime();
  // Index loop: a step may destroy its number and shrink the list.
  for (size_t i = 0; i < texts.size();) {
    HUDDamageText* t = texts[i].get();
    if (!t) {
      // The next entry slides into this index, so i stays as it is.
      texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!t->m_Transform) {
      texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(i));
      if (DestroyTextOnDeath) engine::Destroy(&t->gameObject());
      continue;
    }
    // At the default FadeSpeed of 100, a frame of 0.02 s takes off 0.02, so a number starting at 1
    // lasts about one second. This alpha also decides the removal below, so a number without a
    // canvas group still expires on time.
    t->alpha -= dt * FadeSpeed * 0.01f;
    if (auto* g = t->LayoutRoot.get()) g->SetAlpha(std::max(t->alpha, 0.0f));
    if (t->alpha <= 0) {
      texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(i));
      engine::Destroy(&t->gameObject());
      continue;
    }
    Step(*t, *cam, dt);
    ++i;
  }
}

void HUDDamage::Step(HUDDamageText& t, engine::Camera& cam, float dt) {
  // The on-screen height of the hit box sets the drift's scale; a hit without a collider has none.
  float e = 0;
  if (auto* col = t.m_Transform ? t.m_Transform->GetComponent<engine::Collider>() : nullptr) {
    engine::Bounds b = col->Bounds();
    Vector3 half = Vector3::up * (b.Size().y * 0.5f);
    float top = cam.WorldToScreenPoint(b.center + half).y;
    float bottom = cam.WorldToScreenPoint(b.center - half).y;
    e = std::trunc(top - bottom);
  }
  // Quickness and offsets advance before the distance and angle checks, so the drift keeps running
  // while the placement is skipped. Spawn passes a dt of 0, which leaves both unchanged and only
  // places the number.
  t.Yquickness += dt * t.YquicknessScaleFactor;
  // A hit box 100 pixels tall on screen, with FloatingSpeed 1 and a frame of 0.02 s, gives 0.02 *
  // 100 * 0.25 = 0.5 units. Near targets therefore throw their numbers further than distant ones,
  // and without a collider k is 0 and the number stays over its point.
  float k = dt * FloatingSpeed * e * 0.25f;
  Vector2 d = Drift(t.movement, t.Yquickness, k);
  t.Xcountervail += d.x;
  t.Ycountervail += d.y;

  Vector3 camPos = cam.transform().Position();
  Vector3 toPoint = t.Position - camPos;
  if (toPoint.Magnitude() > HideDistance) return;
  if (Vector3::Angle(cam.transform().Forward(), toPoint) > MaxViewAngle) return;
  Vector3 v = cam.WorldToViewportPoint(t.Position);
  engine::Text* text = t.m_Text.get();
  engine::RectTransform* rt = t.Rect.get();
  if (!text || !rt) return;
  // Size and text must be set before the preferred width and height are read, since both depend on
  // them.
  text->SetFontSize(t.m_Size);
  text->SetText(t.m_text);
  float w = text->PreferredWidth();
  float h = text->PreferredHeight();
  // Viewport coordinates run from 0 to 1 across the view, as anchors do across the parent, so the
  // anchors alone carry the projected point. The anchored position then shifts the number left by
  // half its width, up by its height, and on by the drift so far.
  rt->SetAnchorMin({v.x, v.y});
  rt->SetAnchorMax({v.x, v.y});
  rt->SetAnchoredPosition({v.x - w / 2 + t.Xcountervail, h + t.Ycountervail - v.y});
  engine::Color c = t.m_Color;
  text->SetColor(c);
}

}  // namespace OVFramework::Framework::UI
