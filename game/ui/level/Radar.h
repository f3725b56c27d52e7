#pragma once
// The HUD radar: an icon for every tracked object around the player, straight ahead drawn up,
// distance scaled to the radar's radius and capped at its rim. Tracked objects join when they
// start and leave at their death; entries whose object or icon is gone are dropped, and the list
// holds weak handles, so the order of enables and starts and a level unload cannot break it.
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace OVFramework::Framework::UI {

class RadarableObject;

class Radar : public engine::Behaviour {
 public:
  static Radar* Instance() { return _instance; }
  static void AddRadarableObject(RadarableObject* obj);
  static void RemoveRadarableObject(RadarableObject* obj);
  // The icon's place from the centre for an offset (dx, dz) and distance d in metres, with the
  // usable radius R in pixels; zero radius reads everything at the centre.
  static engine::Vector2 IconPosition(float dx, float dz, float d, float playerYaw, float radarRadius,
                                      float R);

  float ImageHalfHeight() const { return _radarImageHalfHeight; }
  int Count() const { return static_cast<int>(_radarableObjects.size()); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  float _radarRadius = 50;  // metres shown at the rim
  engine::Ref<engine::Transform> _player;
  // Enemy soldiers without a tracker of their own get one with this icon, so the soldier templates
  // need not know about the HUD. Empty: only objects that carry a RadarableObject are shown.
  engine::Ref<engine::GameObject> _enemyIcon;

  template <class V>
  void Fields(V& v) {
    v("_radarRadius", _radarRadius);
    v("_player", _player);
    v("_enemyIcon", _enemyIcon);
  }

 private:
  void FindPlayer();
  void TrackSoldiers();
  int scanCountdown = 0;

  static inline Radar* _instance = nullptr;
  std::vector<engine::Ref<RadarableObject>> _radarableObjects;
  float _radarImageHalfHeight = 0;
};

class RadarableObject : public engine::Behaviour {
 public:
  void InitializeRadarableObject();
  void DestroyRadarableObject();
  void OnAIDeath() { DestroyRadarableObject(); }
  void SetRectLocalPosition(const engine::Vector3& position);
  void SetRectLocalRotation(const engine::Quaternion& rotation);
  float ImageHalfHeight() const { return imageHalfHeight; }
  engine::RectTransform* Icon() const { return _createdRectTransform.get(); }

  void Start() override;
  void OnDestroy() override;

  engine::Ref<engine::GameObject> _radarableImagePrefab;

  template <class V>
  void Fields(V& v) {
    v("_radarableImagePrefab", _radarableImagePrefab);
  }
  template <class M>
  static void RegisterMessages(M& m) {
    m.Add("OnAIDeath", &RadarableObject::OnAIDeath);
  }

 private:
  engine::Subscription death;
  engine::Ref<engine::GameObject> _radarableImgObject;
  engine::Ref<engine::RectTransform> _createdRectTransform;
  float imageHalfHeight = 0;
  friend class Radar;
  // Objects that started before any radar existed; the next radar takes them in.
  static inline std::vector<engine::Ref<RadarableObject>> waiting;
};

}  // namespace OVFramework::Framework::UI
