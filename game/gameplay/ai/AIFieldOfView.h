#pragma once
// The simple AI's sight: every 0.2 s of game time, the live characters of the target layers within
// the view radius and cone that no obstacle hides.
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Ferrox::AI {

struct ViewCast {
  bool hit = false;
  engine::Vector3 point;
  float dst = 0;
  float angle = 0;
  static ViewCast Empty() { return {}; }
  bool operator==(const ViewCast& o) const {
    return hit == o.hit && point == o.point && dst == o.dst && angle == o.angle;
  }
};

class AIFieldOfView : public engine::Behaviour {
 public:
  static constexpr float kInterval = 0.2f;  // s between two looks

  float GetViewRadius() const { return viewRadius; }
  void SetViewRadius(float value) { viewRadius = value; }
  float GetViewAngle() const { return viewAngle; }
  void SetViewAngle(float value) { viewAngle = value; }
  engine::LayerMask GetTargetMask() const { return targetMask; }
  void SetTargetMask(engine::LayerMask value) { targetMask = value; }
  engine::LayerMask GetObstacleMask() const { return obstacleMask; }
  void SetObstacleMask(engine::LayerMask value) { obstacleMask = value; }
  int GetVisibleTargetsCount() const { return static_cast<int>(visibleTargets.size()); }
  // Null for an index out of range or a target gone since the last look.
  engine::Transform* GetVisibleTarget(int index) const;
  void SetVisibleTarget(int index, engine::Transform* value);
  void SetVisibleTargetsRange(std::vector<engine::Transform*> list);

  // (sin a, 0, cos a); the object's yaw is added unless the angle is already global.
  engine::Vector3 DirectionFromAngle(float angleInDegrees, bool angleIsGlobal) const;
  ViewCast CastView(float globalAngle) const;
  // One look now (also what the timer runs).
  void FindVisibleTargets();

  void Start() override { FindVisibleTargets(); }
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("viewRadius", viewRadius);
    v("viewAngle", viewAngle);
    v("targetMask", targetMask);
    v("obstacleMask", obstacleMask);
  }

 private:
  float viewRadius = 15;
  float viewAngle = 120;  // degrees, the whole cone
  engine::LayerMask targetMask;
  engine::LayerMask obstacleMask;
  std::vector<engine::Ref<engine::Transform>> visibleTargets;
  float timer = 0;
};

}  // namespace Ferrox::AI
