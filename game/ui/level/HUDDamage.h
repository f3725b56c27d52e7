#pragma once
// Floating damage numbers at the world point a shot hit, styled by the hit zone's multiplier and
// drifting sideways in an arc while they fade. Reached through the static Show calls, which do
// nothing while no level HUD is up. The live numbers are held as weak handles so a level unload
// (which destroys them with their canvas) leaves nothing dangling.
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/level/HUDDamageText.h"

namespace OVFramework::Framework::UI {

class HUDDamage : public engine::Behaviour {
 public:
  static void Show(int damage, engine::Transform* trans, const engine::Vector3& point, float multiplier);
  static void Show(int damage, engine::Transform* trans, bool crit);
  static void Show(int damage, engine::Transform* trans, const engine::Vector3& point, bool crit);
  static HUDDamage* Instance() { return _instance; }
  // Live numbers, oldest first (entries may be empty between frames).
  static const std::vector<engine::Ref<HUDDamageText>>& Texts() { return texts; }

  engine::Camera* Cam();

  // The first row with from <= multiplier < to, else the first row; null for an empty table.
  static const HUDDamageTextDef* PickRow(const std::vector<HUDDamageTextDef>& rows, float multiplier);
  // How the offsets move in one frame for a direction (x, y), given k and the vertical quickness.
  static engine::Vector2 Drift(HUDDamageGuidance direction, float yQuickness, float k);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  engine::Ref<engine::Transform> _canvas;
  engine::Ref<engine::GameObject> _textPrefab;
  float FadeSpeed = 100;     // alpha lost per second is FadeSpeed / 100
  float FloatingSpeed = 1;   // drift factor
  float HideDistance = 100;  // metres
  float MaxViewAngle = 80;   // degrees from the camera's forward
  std::vector<HUDDamageTextDef> defs;
  bool DestroyTextOnDeath = true;
  engine::Ref<engine::Camera> _fpCam;

  template <class V>
  void Fields(V& v) {
    v("_canvas", _canvas);
    v("_textPrefab", _textPrefab);
    v("FadeSpeed", FadeSpeed);
    v("FloatingSpeed", FloatingSpeed);
    v("HideDistance", HideDistance);
    v("MaxViewAngle", MaxViewAngle);
    v("defs", defs);
    v("DestroyTextOnDeath", DestroyTextOnDeath);
    v("_fpCam", _fpCam);
  }

 private:
  void Spawn(int damage, engine::Transform* trans, const engine::Vector3& point, engine::Color color,
             int size);
  void Step(HUDDamageText& t, engine::Camera& cam, float dt);
  void Clear();

  static inline HUDDamage* _instance = nullptr;
  static inline std::vector<engine::Ref<HUDDamageText>> texts;
};

}  // namespace OVFramework::Framework::UI
