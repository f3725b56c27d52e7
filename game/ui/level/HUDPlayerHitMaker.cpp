/*
 * Shows where hits on the player come from, with one turning, fading marker per source. A hit
 * arrives through the static handler installed in Awake and reaches CreateHitMarker, which reuses
 * the source's marker or clones a new one, restarts its age and replays the flash. StepMarker does
 * the turning, fading and expiry, both at the moment of the hit and from Update on each frame. The
 * marker list is static and is emptied on disable and on destroy.
 */
#include "game/ui/level/HUDPlayerHitMaker.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Image.h"
#include "game/gameplay/player/PlayerHitMarker.h"

namespace OVFramework::Framework::UI {

namespace {
// Degrees per radian: multiplying turns radians into degrees, dividing goes back.
constexpr float kDeg = 180.0f / 3.14159265358979f;
}

// Height is ignored; only the bearing in the ground plane counts. Going through sine and cosine
// wraps the result into -180 to 180: with a yaw of 350 and a source at bearing 10, theta is -610
// degrees, the arctangent gives 20, and the marker turns by -20 instead of 340.
float HUDPlayerHitMaker::MarkerAngle(const engine::Vector3& player, float yaw,
                                     const engine::Vector3& source) {
  float b = std::atan2(source.x - player.x, source.z - player.z) * kDeg;
  float theta = (b - 270 - yaw) / kDeg;
  return -std::atan2(-std::cos(theta), std::sin(theta)) * kDeg;
}

void HUDPlayerHitMaker::CreateHitMarkerObject(engine::Transform* bullet) {
  if (_instance) _instance->CreateHitMarker(bullet);
}

void HUDPlayerHitMaker::Awake() {
  _instance = this;
  // The player's health reaches the markers through the gameplay's hook.
  Ferrox::Runtime::PlayerHitMarker::SetHandler(&HUDPlayerHitMaker::CreateHitMarkerObject);
}

void HUDPlayerHitMaker::Start() {
  if (!_player)
    if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) _player = &p->transform();
}

void HUDPlayerHitMaker::OnDisable() { Clear(); }

void HUDPlayerHitMaker::OnDestroy() {
  Clear();
  // If another instance has registered since, the pointer and the handler belong to it and must
  // stay.
  if (_instance == this) {
    _instance = nullptr;
    Ferrox::Runtime::PlayerHitMarker::SetHandler({});
  }
}

void HUDPlayerHitMaker::Clear() {
  for (size_t i = _hits.size(); i-- > 0;)
    if (engine::Transform* m = _hits[i].HitMakerObject.get()) engine::Destroy(&m->gameObject());
  _hits.clear();
}

void HUDPlayerHitMaker::TestFlash() {
  if (auto* flash = _bloodFlash.get()) flash->Restart();
}

void HUDPlayerHitMaker::CreateHitMarker(engine::Transform* bullet) {
  if (!bullet || !_player || !IsActiveAndEnabled()) return;
  HUDPlayerHitMakerItem* item = nullptr;
  for (auto& h : _hits)
    if (h.Bullet.get() == bullet) item = &h;
  if (!item) {
    engine::GameObject* prefab = _prefab.get();
    if (!prefab) return;
    engine::Transform* parent = _parent ? _parent.get() : &transform();
    engine::GameObject* go = engine::Instantiate(*prefab, parent, false);
    go->SetActive(true);
    _hits.push_back({bullet, &go->transform(), 0, go->GetComponentInChildren<engine::Image>()});
    // Taken after the push, because growing the vector may move its items.
    item = &_hits.back();
  }
  item->LastTouchTime = engine::Time::UnscaledTime();
  // Stepping now turns the marker before it is first seen. If the item is already spent, as with a
  // duration of 0, StepMarker has nulled its marker handle, which is how the erase finds it.
  if (!StepMarker(*item))
    std::erase_if(_hits, [](const HUDPlayerHitMakerItem& h) { return !h.HitMakerObject; });
  TestFlash();
}

bool HUDPlayerHitMaker::StepMarker(HUDPlayerHitMakerItem& item) {
  float age = engine::Time::UnscaledTime() - item.LastTouchTime;
  engine::Transform* marker = item.HitMakerObject.get();
  engine::Transform* source = item.Bullet.get();
  engine::Transform* player = _player.get();
  // A marker goes as soon as its source or the player is gone, even before its time is up, because
  // no direction can be worked out any more.
  if (!marker || !source || !player || age >= _duration) {
    if (marker) engine::Destroy(&marker->gameObject());
    item.HitMakerObject = nullptr;
    return false;
  }
  // Worked out afresh on each step, so the marker keeps pointing at the source while the player
  // turns or either of them moves.
  float z = MarkerAngle(player->Position(), player->EulerAngles().y, source->Position());
  marker->SetLocalRotation(engine::Quaternion::Euler(0, 0, z));
  if (engine::Image* img = item.Marker.get()) {
    engine::Color c = img->GetColor();
    // The curve takes the age as a fraction of the duration: 0.75 s of 1.5 s reads it at 0.5,
    // which gives half alpha on the default line.
    c.a = _alphaCurve.Evaluate(_duration > 0 ? age / _duration : 1);
    img->SetColor(c);
  }
  return true;
}

void HUDPlayerHitMaker::Update() {
  // Running backwards, an erase shifts only items that were already stepped.
  for (size_t i = _hits.size(); i-- > 0;)
    if (!StepMarker(_hits[i])) _hits.erase(_hits.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace OVFramework::Framework::UI
