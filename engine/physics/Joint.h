#pragma once
// Base of joints: ties this object's rigidbody to another one (or to a point in the world when
// there is none). The anchor is in this object's local space; the connected anchor in the
// connected body's local space (world space without one). With autoConfigureConnectedAnchor the
// connected anchor is taken from where the anchor is when the joint is created.
#include <memory>

#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct JointProxy;
struct Internals;
}  // namespace physics_detail

class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* ConnectedBody() const { return connectedBody.get(); }
  void SetConnectedBody(Rigidbody* value);
  const Vector3& Anchor() const { return anchor; }
  void SetAnchor(const Vector3& value);
  const Vector3& ConnectedAnchor() const { return connectedAnchor; }
  void SetConnectedAnchor(const Vector3& value);
  bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool value);
  // Whether the two joined bodies still collide with each other.
  bool EnableCollision() const { return enableCollision; }
  void SetEnableCollision(bool value);

  template <class V>
  void Fields(V& v) {
    v("connectedBody", connectedBody);
    v("anchor", anchor);
    v("connectedAnchor", connectedAnchor);
    v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    v("enableCollision", enableCollision);
  }

 protected:
  Joint();
  void Awake() override;
  void OnDestroy() override;
  // Subclasses call this when a setting changes; the constraint is rebuilt before the next step.
  void JointChanged();

 private:
  friend struct physics_detail::Internals;
  Ref<Rigidbody> connectedBody;
  Vector3 anchor = Vector3::zero;
  Vector3 connectedAnchor = Vector3::zero;
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;
  std::unique_ptr<physics_detail::JointProxy> proxy;
};

}  // namespace engine
