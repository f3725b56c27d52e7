#pragma once
// A component that rewrites the vertices of the graphic on its object before they are drawn (a
// colour gradient, say). The stream lists every quad's corners in drawing order, four per quad.
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

struct UIVertex {
  Vector2 position;  // canvas pixels, y up
  Color color;       // the drawn colour of the corner
};

class BaseMeshEffect : public Behaviour {
 public:
  virtual void ModifyMesh(std::vector<UIVertex>& stream) = 0;
};

}  // namespace engine
