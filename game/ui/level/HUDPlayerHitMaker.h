#pragma once
// Incoming-hit markers on a ring around the screen's centre, each turned toward the source that
// hit the player, plus a blood flash. A source that keeps hitting keeps one marker whose age
// restarts. Markers age in real time, so they fade during a pause too. The list of live markers
// holds weak handles and is emptied when the component goes, so leaving a level never touches a
// destroyed marker.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Image.h"

namespace OVFramework::Framework::UI {

struct HUDPlayerHitMakerItem {
  engine::Ref<engine::Transform> Bullet;          // the source
  engine::Ref<engine::Transform> HitMakerObject;  // the marker
  float LastTouchTime = 0;                        // real-time seconds
  engine::Ref<engine::Image> Marker;
};

class HUDPlayerHitMaker : public engine::Behaviour {
 public:
  static void CreateHitMarkerObject(engine::Transform* bullet);
  static HUDPlayerHitMaker* Instance() { return _instance; }
  static const std::vector<HUDPlayerHitMakerItem>& Hits() { return _hits; }
  // The marker's turn about the screen normal in degrees: 0 for a source ahead, −90 (clockwise)
  // for one on the right, ±180 behind.
  static float MarkerAngle(const engine::Vector3& player, float playerYaw, const engine::Vector3& source);

  void TestFlash();

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  engine::Ref<engine::GameObject> _prefab;
  engine::Ref<engine::Transform> _parent;
  float _duration = 1.5f;  // seconds after the last hit
  engine::AnimationCurve _alphaCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
  engine::Ref<engine::TweenComponent> _bloodFlash;
  engine::Ref<engine::Transform> _player;

  template <class V>
  void Fields(V& v) {
    v("_prefab", _prefab);
    v("_parent", _parent);
    v("_duration", _duration);
    v("_alphaCurve", _alphaCurve);
    v("_bloodFlash", _bloodFlash);
    v("_player", _player);
  }
  template <class M>
  static void RegisterMessages(M& m) {
    m.Add("TestFlash", &HUDPlayerHitMaker::TestFlash);
  }

 private:
  void CreateHitMarker(engine::Transform* bullet);
  // False when the item is spent (its marker destroyed).
  bool StepMarker(HUDPlayerHitMakerItem& item);
  void Clear();

  static inline HUDPlayerHitMaker* _instance = nullptr;
  static inline std::vector<HUDPlayerHitMakerItem> _hits;
};

}  // namespace OVFramework::Framework::UI
