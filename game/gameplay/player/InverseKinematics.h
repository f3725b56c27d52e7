/*
 * Holds the settings and cached references for foot and look-at IK. The master switch and the foot
 * or head switch must both be on for a step to do its work, and the switches are read again in
 * each pass, so a change shows in the next one.
 */
#pragma once
// Plants an animated humanoid's feet on the ground under them and turns its upper body toward a
// look-at point, in the animator's IK pass.
#include "engine/anim/Animator.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Ferrox::Runtime {

class InverseKinematics : public engine::Behaviour {
 public:
  void Awake() override;
  void OnAnimatorIK(int layerIndex) override;
  // The two steps are virtual, so a subclass can replace one and keep the other; OnAnimatorIK
  // calls the feet first.
  virtual void FootIK();
  virtual void UpperBodyIK();

  bool GetActive() const { return active; }
  void SetActive(bool v) { active = v; }
  bool GetFootIKActive() const { return footIKActive; }
  void SetFootIKActive(bool v) { footIKActive = v; }
  bool GetHeadIKActive() const { return headIKActive; }
  void SetHeadIKActive(bool v) { headIKActive = v; }
  const engine::Vector3& GetLookAtDirection() const { return lookAtDirection; }
  void SetLookAtDirection(const engine::Vector3& v) { lookAtDirection = v; }
  float GetFootOffsetY() const { return footOffsetY; }
  void SetFootOffsetY(float v) { footOffsetY = v; }
  engine::Transform* GetLeftFootPivot() const { return leftFootPivot.get(); }
  void SetLeftFootPivot(engine::Transform* v) { leftFootPivot = v; }
  engine::Transform* GetRightFootPivot() const { return rightFootPivot.get(); }
  void SetRightFootPivot(engine::Transform* v) { rightFootPivot = v; }
  engine::Animator* GetAnimator() const { return animator.get(); }
  int GetIgnoreLayer() const { return ignoreLayer; }

  // Visits the tunable fields by name and reference, so a visitor can read or write them. The foot
  // weights, bones, mask and animator are left out because Awake and FootIK fill them.
  template <class V>
  void Fields(V& v) {
    v("leftFootPivot", leftFootPivot);
    v("rightFootPivot", rightFootPivot);
    v("footOffsetY", footOffsetY);
    v("upperBodyIKWeight", upperBodyIKWeight);
    v("bodyIKWeight", bodyIKWeight);
    v("headIKWeight", headIKWeight);
    v("eyesIKWeight", eyesIKWeight);
    v("clampWeight", clampWeight);
    v("active", active);
    v("footIKActive", footIKActive);
    v("headIKActive", headIKActive);
    v("lookAtDirection", lookAtDirection);
  }

 private:
  void PlaceFoot(engine::AvatarIKGoal goal, engine::Transform* pivot, engine::Transform* foot);

  // Ray origins for the feet. A foot whose pivot is missing is skipped while the other still
  // works.
  engine::Ref<engine::Transform> leftFootPivot, rightFootPivot;
  float footOffsetY = 0;  // m
  // Passed together to SetLookAtWeight; the first is the overall weight, the others shape body,
  // head, eyes and clamping.
  float upperBodyIKWeight = 1, bodyIKWeight = 0, headIKWeight = 1, eyesIKWeight = 0, clampWeight = 0.5f;
  bool active = true, footIKActive = true, headIKActive = false;
  engine::Vector3 lookAtDirection;  // a world point
  // Overwritten from the animator at each active foot step, so setting them by hand would not
  // last.
  float leftFootWeight = 0, rightFootWeight = 0;
  engine::Ref<engine::Transform> leftFoot, rightFoot;
  // Covers all layers until Awake takes the player's layer out.
  int ignoreLayer = ~0;
  engine::Ref<engine::Animator> animator;
};

}  // namespace Ferrox::Runtime
