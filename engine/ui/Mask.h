#pragma once
// Clips the children to the object's rectangle (its screen bounds); may hide its own graphic.
#include "engine/scene/Behaviour.h"

namespace engine {

class Mask : public Behaviour {
 public:
  bool ShowMaskGraphic() const { return showMaskGraphic; }
  void SetShowMaskGraphic(bool value) { showMaskGraphic = value; }

  template <class V>
  void Fields(V& v) {
    v("showMaskGraphic", showMaskGraphic);
  }

 private:
  bool showMaskGraphic = true;
};

}  // namespace engine
