/*
 * Moves one icon per tracked object across the radar image: LateUpdate reads the player's position
 * and yaw, turns each object's offset into a place and hands it to that object's icon. Radar and
 * RadarableObject meet through the static _instance; an object that starts first queues in the
 * static waiting list, which Awake empties. Enemy soldiers get their tracker from a periodic scan.
 * Death, destruction and a lost icon lead to DestroyRadarableObject, which also takes the object
 * off the list.
 */
#include "game/ui/level/Radar.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/ai/SoldierAgent.h"

namespace OVFramework::Framework::UI {

namespace {
constexpr float kDeg = 180.0f / 3.14159265358979f;
}

engine::Vector2 Radar::IconPosition(float dx, float dz, float d, float yaw, float radarRadius, float R) {
  if (!(radarRadius > 0)) return {};
  float r = d <= radarRadius ? d * R / radarRadius : R;
  float b = std::atan2(dx, dz) * kDeg;
  // b is the bearing clockwise from +z; taking off yaw makes it relative to the view, and the 270
  // turns straight ahead upwards. With yaw 0, radarRadius 50 and R 100, a target 25 m ahead gives
  // r = 50, theta = -270 degrees and the place (0, 50); the same target to the right gives -180
  // and (50, 0).
  float theta = (b - 270 - yaw) / kDeg;
  return {-r * std::cos(theta), r * std::sin(theta)};
}

void Radar::AddRadarableObject(RadarableObject* obj) {
  if (!_instance || !obj) return;
  auto& list = _instance->_radarableObjects;
  if (std::none_of(list.begin(), list.end(), [obj](const auto& r) { return r.get() == obj; }))
    list.emplace_back(obj);
}

void Radar::RemoveRadarableObject(RadarableObject* obj) {
  if (!_instance || !obj) return;
  std::erase_if(_instance->_radarableObjects, [obj](const auto& r) { return r.get() == obj; });
}

void Radar::Awake() {
  // Set before the queue is served, since InitializeRadarableObject and AddRadarableObject do
  // nothing while _instance is null.
  _instance = this;
  if (auto* img = GetComponent<engine::Image>()) {
    if (auto* rt = img->GetRectTransform()) _radarImageHalfHeight = rt->Rect().height * 0.5f;
  }
  auto waiting = std::move(RadarableObject::waiting);
  RadarableObject::waiting.clear();
  for (auto& w : waiting)
    if (RadarableObject* o = w.get()) o->InitializeRadarableObject();
}

void Radar::Start() {
  FindPlayer();
  if (auto* img = GetComponent<engine::Image>()) {
    // Measured again now that the layout has sized the rectangle.
    if (auto* rt = img->GetRectTransform()) _radarImageHalfHeight = rt->Rect().height * 0.5f;
  } else {
    engine::Log::Error("Radar: Radar has to have Image Component.");
  }
}

void Radar::FindPlayer() {
  if (!_player)
    if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) _player = &p->transform();
}

void Radar::OnDestroy() {
  // A newer radar may have taken over _instance in its own Awake; its registration must survive
  // this one's end.
  if (_instance == this) _instance = nullptr;
}

void Radar::TrackSoldiers() {
  engine::GameObject* icon = _enemyIcon.get();
  if (!icon) return;
  for (SoldierAI::SoldierAgent* agent : engine::FindObjectsOfType<SoldierAI::SoldierAgent>()) {
    if (agent->IsDead() || agent->GetFaction() != SoldierAI::Faction::Enemy) continue;
    if (agent->GetComponent<RadarableObject>()) continue;
    auto* tracker = agent->gameObject().AddComponent<RadarableObject>();
    // The icon is assigned first because InitializeRadarableObject returns without a prefab. When
    // the tracker's own Start calls it again, the existing icon makes it return early.
    tracker->_radarableImagePrefab = icon;
    tracker->InitializeRadarableObject();
  }
}

void Radar::LateUpdate() {
  // New soldiers are picked up a few times a second, not every frame.
  if (--scanCountdown <= 0) {
    // The countdown starts at 0, so the first call scans at once and then every 20th does, three
    // times a second at 60 fps.
    scanCountdown = 20;
    TrackSoldiers();
  }
  FindPlayer();
  engine::Transform* player = _player.get();
  if (!player) return;
  engine::Vector3 p = player->Position();
  float yaw = player->EulerAngles().y;
  for (size_t i = 0; i < _radarableObjects.size();) {
    RadarableObject* o = _radarableObjects[i].get();
    if (!o || !o->Icon()) {
      if (o) o->DestroyRadarableObject();
      // A handle whose object is gone can only be dropped here; as i does not advance, keeping it
      // would repeat the loop forever.
      std::erase_if(_radarableObjects, [o](const auto& r) { return !r || r.get() == o; });
      continue;
    }
    engine::Vector3 q = o->transform().Position();
    float dx = q.x - p.x, dz = q.z - p.z;
    float d = (q - p).Magnitude();
    // Half the icon is taken off to keep it inside the rim: 100 and 8 give R = 92. An icon larger
    // than the radar gives 0 and sits at the centre.
    float R = std::max(_radarImageHalfHeight - o->ImageHalfHeight(), 0.0f);
    engine::Vector2 at = IconPosition(dx, dz, d, yaw, _radarRadius, R);
    o->SetRectLocalPosition({at.x, at.y, 0});
    ++i;
  }
}

void RadarableObject::Start() {
  if (auto* agent = GetComponent<SoldierAI::SoldierAgent>())
    death = agent->OnAIDeath().Subscribe([this] { OnAIDeath(); });
  if (!Radar::Instance()) {
    engine::Log::Error("RadarableObject: has not found Radar in the Scene.");
    waiting.emplace_back(this);
    return;
  }
  InitializeRadarableObject();
}

void RadarableObject::InitializeRadarableObject() {
  Radar* radar = Radar::Instance();
  engine::GameObject* prefab = _radarableImagePrefab.get();
  if (!radar || !prefab || _radarableImgObject) return;
  engine::GameObject* icon = engine::Instantiate(*prefab, &radar->transform(), false);
  icon->SetActive(true);
  icon->transform().SetLocalScale(engine::Vector3::one);
  _radarableImgObject = icon;
  _createdRectTransform = icon->GetComponent<engine::RectTransform>();
  if (auto* rt = _createdRectTransform.get()) imageHalfHeight = rt->Rect().height * 0.5f;
  Radar::AddRadarableObject(this);
}

void RadarableObject::DestroyRadarableObject() {
  if (engine::GameObject* icon = _radarableImgObject.get()) engine::Destroy(icon);
  _radarableImgObject = nullptr;
  _createdRectTransform = nullptr;
  Radar::RemoveRadarableObject(this);
}

void RadarableObject::OnDestroy() {
  // Ended first because the callback holds a plain this.
  death.Reset();
  std::erase_if(waiting, [this](const auto& w) { return !w || w.get() == this; });
  DestroyRadarableObject();
}

void RadarableObject::SetRectLocalPosition(const engine::Vector3& position) {
  if (auto* rt = _createdRectTransform.get()) rt->transform().SetLocalPosition(position);
}

void RadarableObject::SetRectLocalRotation(const engine::Quaternion& rotation) {
  if (auto* rt = _createdRectTransform.get()) rt->transform().SetLocalRotation(rotation);
}

}  // namespace OVFramework::Framework::UI
