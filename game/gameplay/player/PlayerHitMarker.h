#pragma once
// The HUD's incoming-hit markers, reached from the gameplay without including the HUD: the HUD
// installs a handler; without one a hit shows nothing.
#include <functional>

#include "engine/base/Vector3.h"

namespace engine {
class Transform;
}

namespace Ferrox::Runtime {

class PlayerHitMarker {
 public:
  // Called with the transform the damage came from (never null).
  using Handler = std::function<void(engine::Transform* from)>;
  static void SetHandler(Handler handler) { handler_() = std::move(handler); }
  static bool HasHandler() { return static_cast<bool>(handler_()); }
  static void CreateHitMarkerObject(engine::Transform* from);

  // Where a source lies seen from the player, in degrees about the vertical axis: 0 ahead,
  // negative to the left, positive to the right, ±180 behind. A marker at this angle clockwise
  // from the top of the screen points at the shooter.
  static float DirectionAngle(const engine::Transform& player, const engine::Vector3& source);

 private:
  static Handler& handler_() {
    static Handler h;
    return h;
  }
};

}  // namespace Ferrox::Runtime
