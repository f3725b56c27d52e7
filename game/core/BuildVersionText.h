#pragma once
// Shows the build's version (and build number) in the label on its object; the splash carries one.
#include "engine/scene/Behaviour.h"

namespace OVFramework::Core {

class BuildVersionText : public engine::Behaviour {
 public:
  void Awake() override;

  template <class V>
  void Fields(V&) {}
};

}  // namespace OVFramework::Core
